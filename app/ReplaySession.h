#pragma once
// ReplaySession: --record FILE and --replay FILE around the frame loop. A recording
// holds what makes a session play the same again: the version, the seed, the flags
// and settings that change play, a digest of the profile it started on, the clock's
// start, and the input (engine::InputRecorder). A replay refuses another version or
// another profile with a message saying so. Windowed sessions also keep the last
// session's recording in the data directory (the KeepLastSessionReplay setting).
#include <cstdint>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/InputPlayback.h"
#include "engine/core/InputRecorder.h"

namespace engine {
class Engine;
}

class ReplaySession {
 public:
  ReplaySession() = default;
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  /// The recording format's first line.
  static constexpr const char* FormatLine = "zippity-replay 1";
  /// The file the last windowed session is kept in, within the data directory.
  static constexpr const char* LastSessionFile = "last_session.zpreplay";
  /// The setting (preferences) that keeps it; on unless set to 0.
  static constexpr const char* KeepLastSessionKey = "Settings_KeepLastSessionReplay";

  /// With --replay: reads the file and takes the seed, steps and flags that change play
  /// from it into `options`. False with `error` (a broken file, another version).
  bool Load(CommandLine& options, std::string& error);
  bool Replaying() const { return replaying_; }

  /// Once the preferences are open and the engine exists: a replay checks its profile
  /// and starts feeding input; a recording starts when asked for (--record, or a window
  /// with the setting on). False with `error` when the profile is another one.
  bool Begin(const CommandLine& options, std::uint64_t seed, engine::Engine& engine, bool windowed,
             std::string& error);
  /// The time step the frame about to run takes (recorded while recording; the recorded
  /// one while replaying). Allocates nothing.
  float StepFor(long long frame, float measured);
  /// Has a replay played its last frame.
  bool Finished(long long frame) const { return replaying_ && frame >= playback_.LastFrame(); }
  /// Writes the recording to --record's file and the kept last session. False when a
  /// file could not be written (logged).
  bool End();

  /// The recording in progress (null when nothing is recorded): crash reports add it.
  const engine::InputRecorder* Recorder() const { return recording_ ? recorder_.get() : nullptr; }

 private:
  std::string Header(const CommandLine& options, std::uint64_t seed) const;

  engine::InputPlayback playback_;
  std::unique_ptr<engine::InputRecorder> recorder_;
  std::string replayName_;
  std::string recordTarget_;
  std::string keepTarget_;
  bool replaying_ = false;
  bool recording_ = false;
  bool fixedStep_ = false;
};
