/*
 * Wraps recording and replaying of a session around the frame loop. Load comes first and puts the
 * recorded seed, flags and clock into the options; Begin then compares the profile and remote
 * settings and adds its systems to the engine's Input phase. StepFor passes through each frame's
 * time step, and End writes the result out. Playing back and recording are independent, so a
 * replay can itself be recorded. The crash handler and the Input systems hold raw pointers to the
 * recorder, so the session has to outlive the frames the engine runs.
 */
#include "app/ReplaySession.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "foundation/AssetFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/CrashHandler.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RemoteSettings.h"

namespace {

// Before the input of a frame and after it: what the window and a script feed is
// recorded, what a bot presses after them is not (the bot plays again on replay).
constexpr int ArmOrder = -101;
// Lies between arming and disarming, so replayed input is captured again when a replay is being
// recorded.
constexpr int PlaybackOrder = -99;
constexpr int DisarmOrder = -20;

// Zero-padded to 16 digits, so equal values give equal text: 255 becomes 00000000000000ff. Begin
// compares digests as strings and relies on this.
std::string Hex(std::uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

/// The remote tuning values change play: their file's fingerprint, "none" without one.
std::string RemoteSettingsDigest(const CommandLine& options) {
  const std::string path = options.remoteSettings.empty()
                               ? engine::Application::PersistentDataPath() + "/remote_settings.json"
                               : options.remoteSettings;
  std::string text;
  if (!ReadAssetText(path, text)) return "none";
  // 64-bit FNV-1a: each byte is xored in before the multiplication. The loop reads unsigned chars,
  // so bytes above 127 are not sign-extended into the upper bits.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
  return Hex(hash);
}

// Every language other than Japanese is recorded as "en".
std::string LanguageCode() {
  return engine::Localization::CurrentLanguageId() == engine::Language::Japanese ? "ja" : "en";
}

/// Owner-only, like the saves: a recording shows how someone played.
bool WriteOwnerOnly(const std::string& path, const std::string& text) {
  // The flush pushes buffered bytes out, so a failed write to stdout shows up in the result.
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may take fewer bytes than it was given, so the loop goes on from where it stopped. An
  // error or a zero leaves `done` short, which makes the result false.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // close stands first in the condition, so the descriptor is released after a short write too.
  return ::close(fd) == 0 && done == text.size();
}

// Matches the plain function and context pointer that SetRecordingWriter takes; Begin passes the
// recorder as the context.
void WriteRecording(int fd, void* recorder) { static_cast<const engine::InputRecorder*>(recorder)->WriteTo(fd); }

}  // namespace

// Takes the writer back before the recorder is freed, also when End was never called. Otherwise a
// later crash would write through a dangling pointer.
ReplaySession::~ReplaySession() {
  if (recorder_) engine::CrashHandler::SetRecordingWriter(nullptr, nullptr);
}

// Builds the "key value" lines that Load and Begin look up by the same keys when replaying, so a
// key renamed here must be renamed there.
std::string ReplaySession::Header(const CommandLine& options, std::uint64_t seed) const {
  std::string header = std::string(FormatLine) + "\n";
  auto line = [&header](const char* key, const std::string& value) {
    header += std::string(key) + " " + value + "\n";
  };
  line("version", engine::Application::Version());
  line("seed", std::to_string(seed));
  line("fixed-step", options.fixedStep ? "1" : "0");
  line("autopilot", options.autopilot ? "1" : "0");
  line("debug", options.debug ? "1" : "0");
  line("language", LanguageCode());
  // Joining the A/B group writes the profile: first the group, then the digest.
  const std::string group = engine::RemoteSettings::Instance().Group();
  line("ab-group", group);
  line("profile", Hex(engine::PreferenceStore::Shared().Digest()));
  line("remote-settings", RemoteSettingsDigest(options));
  // The date the session started at, to the second: a replay runs a simulated clock from
  // it, so anything dated (gift waits, reminders, analytics) happens the same way again.
  line("clock-start", engine::WallClock::FormatUtc(engine::WallClock::Now()).substr(0, 19));
  return header;
}

// The options stay untouched until format, version and seed have passed. The clock is checked
// after the flags are set, so a false result can leave the options partly changed.
bool ReplaySession::Load(CommandLine& options, std::string& error) {
  if (options.replay.empty()) return true;
  replayName_ = options.replay;
  std::string text;
  if (!ReadAssetText(options.replay, text)) {
    error = "replay " + options.replay + ": the file cannot be read";
    return false;
  }
  // A starts-with test. The newline belongs to it, so a first line that merely begins with the
  // format text, such as "zippity-replay 10", is refused.
  if (text.rfind(std::string(FormatLine) + "\n", 0) != 0) {
    error = "replay " + options.replay + ": not a zippity replay (the first line is not \"" + FormatLine + "\")";
    return false;
  }
  if (!playback_.Parse(text, options.replay, error)) return false;
  const std::string* version = playback_.Header("version");
  if (!version || *version != engine::Application::Version()) {
    error = "replay " + options.replay + " was recorded by version " + (version ? *version : "(none)") +
            " and this is version " + engine::Application::Version() + ": a replay plays only on its own version";
    return false;
  }
  const std::string* seed = playback_.Header("seed");
  char* end = nullptr;
  // strtoull leaves `end` at the first character it did not use, so "12x" stops at the x and is
  // refused. Without a seed line `end` stays null, which is why `!seed` has to be tested before
  // `*end`.
  const unsigned long long seedValue = seed ? std::strtoull(seed->c_str(), &end, 10) : 0;
  if (!seed || seed->empty() || *end != '\0') {
    error = "replay " + options.replay + ": the header has no seed";
    return false;
  }
  // A missing header counts as off, and the result replaces whatever flag the command line gave.
  auto flag = [this](const char* key) {
    const std::string* v = playback_.Header(key);
    return v && *v == "1";
  };
  options.seed = seedValue;
  options.fixedStep = flag("fixed-step");
  options.autopilot = flag("autopilot");
  options.debug = flag("debug");
  if (const std::string* language = playback_.Header("language")) options.language = *language;
  if (const std::string* clock = playback_.Header("clock-start"); clock && *clock != "none") {
    engine::WallClock::TimePoint start;
    // Parsed only to check it; the options receive the text. Parse's own message in `error`
    // becomes the tail of the longer one.
    if (!engine::WallClock::Parse(*clock, start, error)) {
      error = "replay " + options.replay + ": its clock-start is not a date: " + error;
      return false;
    }
    options.clock = *clock;
  }
  options.inputScript.clear();  // its events are in the recording
  fixedStep_ = options.fixedStep;
  // Set last, so a failed Load leaves the session not replaying.
  replaying_ = true;
  return true;
}

bool ReplaySession::Begin(const CommandLine& options, std::uint64_t seed, engine::Engine& engine, bool windowed,
                          std::string& error) {
  if (replaying_) {
    // A fresh profile joins its A/B group at random: it joins the recorded one instead.
    engine::PreferenceStore& store = engine::PreferenceStore::Shared();
    const std::string* group = playback_.Header("ab-group");
    if (group && !store.HasKey(engine::RemoteSettings::GroupKey))
      store.SetString(engine::RemoteSettings::GroupKey, *group);
    const std::string* profile = playback_.Header("profile");
    // Taken after the group is stored, because the recorded digest was also taken after joining
    // the group. The other way round, a fresh profile would not match.
    const std::string here = Hex(store.Digest());
    if (!profile || *profile != here) {
      error = "replay " + replayName_ + " was recorded on another profile (digest " + (profile ? *profile : "none") +
              ", the profile in " + engine::Application::PersistentDataPath() + " has " + here +
              "): replay it on the data directory it started from, or a fresh one if it did";
      return false;
    }
    const std::string* remote = playback_.Header("remote-settings");
    if (!remote || *remote != RemoteSettingsDigest(options)) {
      error = "replay " + replayName_ + " was recorded with other remote settings (" + (remote ? *remote : "none") +
              ", here " + RemoteSettingsDigest(options) + ")";
      return false;
    }
    playback_.Feed(0);  // the screen as it was at the start
    engine.AddSystem(engine::FramePhase::Input, PlaybackOrder, [this] { playback_.Feed(engine::Time::FrameCount()); });
  }

  recordTarget_ = options.record;
  // A window keeps its last session unless the setting is 0; an absent setting reads as 1.
  if (windowed && engine::PreferenceStore::Shared().GetInt(KeepLastSessionKey, 1) != 0)
    keepTarget_ = engine::Application::PersistentDataPath() + "/" + LastSessionFile;
  // With no target there is no recorder: StepFor records nothing and End returns true at once.
  if (recordTarget_.empty() && keepTarget_.empty()) return true;

  fixedStep_ = options.fixedStep;
  recorder_ = std::make_unique<engine::InputRecorder>();
  recorder_->Start(Header(options, seed));
  recording_ = true;
  engine::CrashHandler::SetRecordingWriter(WriteRecording, recorder_.get());
  engine::InputRecorder* recorder = recorder_.get();
  // Starts disarmed, so input is captured only between the two systems below, within each frame's
  // Input phase.
  recorder->SetArmed(false);
  // The frame number is set before arming, so captured input belongs to the current frame. The
  // lambda keeps the raw pointer, which stays valid after End because End does not free the
  // recorder.
  engine.AddSystem(engine::FramePhase::Input, ArmOrder, [recorder] {
    recorder->SetFrame(engine::Time::FrameCount());
    recorder->SetArmed(true);
  });
  engine.AddSystem(engine::FramePhase::Input, DisarmOrder, [recorder] { recorder->SetArmed(false); });
  return true;
}

// Records the step the frame really takes, not the measured one: if 0.020 was measured and the
// playback gives 0.016, then 0.016 is both returned and recorded. With a fixed step nothing is
// recorded per frame.
float ReplaySession::StepFor(long long frame, float measured) {
  const float step = replaying_ ? playback_.StepOf(frame, measured) : measured;
  if (recording_ && !fixedStep_) recorder_->RecordStep(frame, step);
  return step;
}

// A second call finds `recording_` false and writes nothing.
bool ReplaySession::End() {
  if (!recording_) return true;
  recorder_->Stop();
  recording_ = false;
  engine::CrashHandler::SetRecordingWriter(nullptr, nullptr);
  // A full recording is still written, with a warning that it stops early.
  if (recorder_->Full())
    engine::Log::Warning("The recording reached its size limit and ends at frame " +
                         std::to_string(recorder_->LastFrame()));
  const std::string text = recorder_->Text();
  bool ok = true;
  // Both targets are tried even when the first fails; an empty one was not asked for.
  for (const std::string* target : {&recordTarget_, &keepTarget_}) {
    if (target->empty()) continue;
    if (!WriteOwnerOnly(*target, text)) {
      engine::Log::Error("The recording could not be written to " + *target);
      ok = false;
    }
  }
  return ok;
}
