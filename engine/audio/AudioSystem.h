#pragma once
// AudioSystem: the running engine's audio service. Owns the clips, the mixers and the
// backend, and advances every playing source once per frame (a system in the Update
// phase, after the components' Update) on real frame time. Per-frame work allocates
// nothing.
//
// Clips are found by resource name ("coin" -> coin.wav) in, in order: the folder
// named by the environment variable ZP_AUDIO_DIR, ../share/zippity/audio beside the
// executable (an installed game), the build's generated audio folder
// (<build>/generated/audio, written by tools/synth), and "audio" next to the executable.
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioClip;
class AudioMixer;
class AudioSource;

class AudioSystem final : public Service {
 public:
  /// Joins the current engine's frame; the backend opens on first use.
  AudioSystem();
  /// Closes the backend (after every source is gone).
  ~AudioSystem() override;

  /// The current engine's audio system (made on first use).
  static AudioSystem& Get();
  /// The backend new audio systems open (process wide). The default is the silent
  /// backend; the game picks SDL_mixer unless it runs headless.
  static void SetPreferredBackend(AudioBackendKind kind);
  /// The backend new audio systems open.
  static AudioBackendKind PreferredBackend();

  /// The backend, opened on first use (SDL_mixer falls back to the silent one when no
  /// driver at all opens). Waits for an opening started by OpenBackendAhead.
  AudioBackend& Backend();
  /// Starts opening the backend on a worker, so a slow sound device does not hold up the
  /// first frame; the frames take it once it is open (and hand it the loaded clips),
  /// and the first sound waits for it. Call after the window's video system is up.
  void OpenBackendAhead();

  /// The clip `name`, read on first request. Null, with one error line per name, when
  /// the name is not a plain resource name or no readable WAV of that name exists.
  AudioClip* LoadClip(std::string_view name);
  /// A clip filled from samples made in code, owned by the system (tests, tools).
  AudioClip& CreateClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);
  /// Frees a clip's samples and device copies; sources playing it stop. The next play
  /// reads the file again.
  void UnloadClip(AudioClip& clip);
  /// The folders searched for clips, in order.
  static std::vector<std::string> ClipDirectories();

  /// A new, empty mixer filed under `name` (replacing one of that name).
  AudioMixer& CreateMixer(const std::string& name);
  /// The mixer filed under `name`, or null.
  AudioMixer* FindMixer(std::string_view name) const;

  /// Sources playing or paused right now.
  std::size_t ActiveSourceCount() const;

 private:
  friend class AudioSource;
  bool EnsureLoaded(AudioClip& clip);
  void TakeOpenedBackend();
  void Track(AudioSource& source);
  void Untrack(AudioSource& source);
  void Step();

  Engine* engine_;
  int systemId_ = 0;
  std::unique_ptr<AudioBackend> backend_;
  std::future<std::unique_ptr<AudioBackend>> opening_;                 // started by OpenBackendAhead
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;  // null: the name failed
  std::vector<std::unique_ptr<AudioMixer>> mixers_;
  std::vector<AudioSource*> active_;
  bool stepping_ = false;
  bool compact_ = false;
};

}  // namespace engine
