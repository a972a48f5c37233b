/*
 * Runs the engine's sound: it finds and caches clips, opens one backend, and once per frame moves
 * the active sources on and sends changed gains to their voices. A source enters the active list
 * through Track when it plays and leaves through Untrack when it stops or ends. The backend is
 * opened either on demand in Backend or ahead on a worker; in the second case TakeOpenedBackend
 * installs the result, from Step or from the first call that needs it. Clips loaded before that
 * moment get their device copies then.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OfflineMixBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Read when a system opens its backend, so a later change leaves an already open backend in place.
AudioBackendKind g_preferred = AudioBackendKind::Null;

// Names come from data; they may name a sub-folder but never leave the clip folders.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The test is <= so that a trailing slash is caught: for "sfx/" the second pass starts at 4,
  // equal to the size, finds an empty part and rejects the name.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

AudioSystem::AudioSystem() : engine_(&Engine::Current()) {
  // Up to 64 sources can be tracked before the list has to allocate again.
  active_.reserve(64);
  systemId_ = engine_->AddSystem(FramePhase::Update, 1000, [this] { Step(); });
}

AudioSystem::~AudioSystem() {
  engine_->RemoveSystem(systemId_);
  if (opening_.valid()) opening_.get().reset();  // a device still opening is closed again
  for (AudioSource* s : active_)
    if (s) s->listed_ = false;
  // Device copies go before the device closes (the backend's destructor closes it).
  backend_.reset();
}

AudioSystem& AudioSystem::Get() { return Engine::Current().GetService<AudioSystem>(); }

void AudioSystem::SetPreferredBackend(AudioBackendKind kind) { g_preferred = kind; }
AudioBackendKind AudioSystem::PreferredBackend() { return g_preferred; }

AudioBackend& AudioSystem::Backend() {
  // An opening already under way is waited for here; going on to the code below would open the
  // device a second time.
  if (!backend_ && opening_.valid()) TakeOpenedBackend();
  if (!backend_) {
    if (g_preferred == AudioBackendKind::SdlMixer) backend_ = SdlMixerBackend::Open();
    if (g_preferred == AudioBackendKind::Offline) backend_ = std::make_unique<OfflineMixBackend>();
    // Reached for the silent preference and also when SdlMixerBackend::Open returned null, so
    // callers always get a backend.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  }
  return *backend_;
}

void AudioSystem::OpenBackendAhead() {
  if (backend_ || opening_.valid()) return;
  if (g_preferred != AudioBackendKind::SdlMixer) {
    Backend();  // nothing slow to open
    return;
  }
  // The worker captures nothing from this object and hands its result over through the future, so
  // backend_ is written only by the thread that collects it.
  opening_ = std::async(std::launch::async, []() -> std::unique_ptr<AudioBackend> { return SdlMixerBackend::Open(); });
}

void AudioSystem::TakeOpenedBackend() {
  // Blocks until the worker is done and leaves opening_ invalid, so one opening is taken once.
  // Callers must check valid() first.
  backend_ = opening_.get();
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  // The clips read while the device opened get their device copies made now.
  for (const auto& [name, clip] : clips_)
    if (clip && clip->IsLoaded()) backend_->PrepareClip(*clip);
}

std::vector<std::string> AudioSystem::ClipDirectories() {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("ZP_AUDIO_DIR"); env && *env) dirs.emplace_back(env);
  // An installed game's sounds (<prefix>/bin/zippity, <prefix>/share/zippity/audio) come
  // before the build tree's, so an installed copy never depends on a build.
  if (char* base = SDL_GetBasePath()) {
    dirs.emplace_back(std::string(base) + "../share/zippity/audio");
    // SDL allocates the base path for the caller, who has to free it with SDL_free; the string
    // already ends in a separator, so none is added above.
    SDL_free(base);
  }
#ifdef ZP_GENERATED_AUDIO_DIR
  dirs.emplace_back(ZP_GENERATED_AUDIO_DIR);
#endif
  if (char* base = SDL_GetBasePath()) {
    dirs.emplace_back(std::string(base) + "audio");
    SDL_free(base);
  }
  return dirs;
}

AudioClip* AudioSystem::LoadClip(std::string_view name) {
  // A null entry counts as found too: a name that failed once returns null again without another
  // disk search or error line.
  if (auto it = clips_.find(std::string(name)); it != clips_.end()) return it->second.get();
  std::unique_ptr<AudioClip> clip;
  if (!IsPlainName(name)) {
    Log::Error("Audio clip \"" + std::string(name) + "\" is not a plain resource name; it is not loaded");
  } else {
    std::string path;
    for (const std::string& dir : ClipDirectories()) {
      std::string candidate = dir + "/" + std::string(name) + ".wav";
      // With an error code, a folder that is missing or unreadable just counts as not holding the
      // clip instead of throwing.
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) {
        path = std::move(candidate);
        break;
      }
    }
    if (path.empty()) {
      std::string searched;
      for (const std::string& dir : ClipDirectories()) searched += (searched.empty() ? "" : ", ") + dir;
      Log::Error("Audio clip \"" + std::string(name) + "\" was not found (looked for " + std::string(name) +
                 ".wav in " + searched + "); build the target zp_audio_clips or set ZP_AUDIO_DIR");
    } else {
      static bool folderLogged = false;
      if (!folderLogged) {
        folderLogged = true;
        Log::Info("Sounds from " + std::filesystem::path(path).parent_path().lexically_normal().string());
      }
      clip = std::make_unique<AudioClip>(std::string(name), path);
      std::string error;
      if (!clip->LoadAudioData(error)) {
        Log::Error("Audio clip \"" + std::string(name) + "\" cannot be read: " + error);
        clip.reset();
      } else if (backend_) {
        backend_->PrepareClip(*clip);
      }
    }
  }
  // Taken before the move below empties clip. The entry is stored even when null, which is what
  // keeps a failed name from being tried again.
  AudioClip* result = clip.get();
  clips_.emplace(std::string(name), std::move(clip));
  return result;
}

AudioClip& AudioSystem::CreateClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency) {
  // The empty path marks a clip made in code; UnloadClip leaves such clips alone because they have
  // no file to be read from again.
  auto clip = std::make_unique<AudioClip>(name, std::string());
  clip->SetSamples(std::move(samples), channels, frequency);
  AudioClip& ref = *clip;
  // Backends know a clip by its address, so the old clip's device copies must be released before
  // the assignment below destroys it.
  if (auto it = clips_.find(name); it != clips_.end() && it->second) Backend().ReleaseClip(*it->second);
  clips_[std::move(name)] = std::move(clip);
  return ref;
}

bool AudioSystem::EnsureLoaded(AudioClip& clip) {
  // Samples are missing here after UnloadClip; they are read from the file again. On false,
  // AudioSource::Play returns without starting anything.
  if (clip.IsLoaded()) return true;
  std::string error;
  if (clip.LoadAudioData(error)) return true;
  Log::Error("Audio clip \"" + clip.Name() + "\" cannot be read again: " + error);
  return false;
}

void AudioSystem::UnloadClip(AudioClip& clip) {
  if (clip.Path().empty()) return;  // made in code: nothing to read back
  for (AudioSource* s : active_)
    if (s && s->Clip() == &clip) s->Stop();
  // The backend lets go before the samples do: the offline mixer reads them straight from the
  // clip, even for a voice whose source has already finished.
  if (backend_) backend_->ReleaseClip(clip);
  clip.UnloadAudioData();
}

AudioMixer& AudioSystem::CreateMixer(const std::string& name) {
  for (auto& m : mixers_)
    if (m->Name() == name) {
      m = std::make_unique<AudioMixer>(name);
      return *m;
    }
  mixers_.push_back(std::make_unique<AudioMixer>(name));
  return *mixers_.back();
}

AudioMixer* AudioSystem::FindMixer(std::string_view name) const {
  for (const auto& m : mixers_)
    if (m->Name() == name) return m.get();
  return nullptr;
}

std::size_t AudioSystem::ActiveSourceCount() const {
  // Entries are null between an Untrack during Step and the compaction at its end, so the list's
  // size could count too many.
  return static_cast<std::size_t>(
      std::count_if(active_.begin(), active_.end(), [](AudioSource* s) { return s != nullptr; }));
}

void AudioSystem::Track(AudioSource& source) {
  // Playing a source again while it is listed must not add a second entry, or its clock would
  // advance twice per frame.
  if (source.listed_) return;
  source.listed_ = true;
  active_.push_back(&source);
}

void AudioSystem::Untrack(AudioSource& source) {
  if (!source.listed_) return;
  source.listed_ = false;
  auto it = std::find(active_.begin(), active_.end(), &source);
  if (it == active_.end()) return;
  // Erasing during the walk would shift the later sources down by one, and the index would step
  // over the next one.
  if (stepping_) {
    *it = nullptr;  // the walk in Step skips it; the list is compacted afterwards
    compact_ = true;
  } else {
    active_.erase(it);
  }
}

void AudioSystem::Step() {
  // A wait of zero only polls, so a slow device never holds up a frame here.
  if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeOpenedBackend();
  const float dt = Time::UnscaledDeltaTime();
  const long long frame = Time::FrameCount();
  stepping_ = true;
  // Sources started during the walk are appended; they began this frame, so the index
  // walk reaching them only refreshes their gain.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    AudioSource* s = active_[i];
    if (!s) continue;
    if (s->startFrame_ != frame && s->state_ == AudioSource::State::Playing) s->Advance(dt);
    // Checked after Advance, which may just have ended the source and set voice_ to -1. Paused
    // sources pass, so they resume at the current level.
    if (s->voice_ >= 0 && s->state_ != AudioSource::State::Stopped) {
      const float gain = s->OutputGain();
      // Polling is how changes to the source volume, its group or a parent group reach the device.
      // The comparison is with the gain last sent, so slow drift still gets through: after sending
      // 0.5, a gain of 0.50005 is held back and 0.5002 is sent.
      if (std::abs(gain - s->sentGain_) > 1e-4f) {
        Backend().SetVoiceGain(s->voice_, gain);
        s->sentGain_ = gain;
      }
    }
  }
  stepping_ = false;
  if (compact_) {
    active_.erase(std::remove(active_.begin(), active_.end(), nullptr), active_.end());
    compact_ = false;
  }
}

}  // namespace engine
