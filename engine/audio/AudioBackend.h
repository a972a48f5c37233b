#pragma once
// AudioBackend: where sources are heard. The engine keeps every source's state and
// clock itself; a backend only mirrors starts, gains, pauses and stops onto a device.
namespace engine {

class AudioClip;

enum class AudioBackendKind {
  Null,      ///< silent: nothing is opened (headless runs and tests)
  SdlMixer,  ///< SDL_mixer on the default device, or SDL's dummy driver without one
  Offline,   ///< mixed into memory on the game's clock (OfflineMixBackend): level checks
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Short name for logs and reports ("null", "sdl_mixer", "sdl_mixer (dummy)").
  virtual const char* Name() const = 0;
  /// Starts `clip` on a free voice and returns it (-1 when it cannot be played).
  virtual int StartVoice(const AudioClip& clip, float pitch, bool loop, float gain) = 0;
  virtual void SetVoiceGain(int voice, float gain) = 0;
  virtual void PauseVoice(int voice) = 0;
  virtual void ResumeVoice(int voice) = 0;
  /// Stops the voice and frees it.
  virtual void StopVoice(int voice) = 0;
  /// The clip reached its end on the engine's clock: the device may finish what it has
  /// buffered, then reuse the voice.
  virtual void ReleaseVoice(int voice) = 0;
  /// Drops any device copy of the clip's samples (they were unloaded or changed).
  virtual void ReleaseClip(const AudioClip& clip) = 0;
  /// Starts making the device copy of a just loaded clip ahead of its first play, off
  /// the frame's thread where the backend can (the first play then finds it ready).
  virtual void PrepareClip(const AudioClip& clip) { (void)clip; }
};

}  // namespace engine
