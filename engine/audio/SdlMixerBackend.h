#pragma once
// The SDL_mixer backend. Opening tries the default device first; when none opens it
// falls back to SDL's dummy driver (one log line), so sound code runs the same on a
// machine without a sound card. Pitch is applied by resampling the clip when a play
// asks for a pitch other than 1; resampled copies are cached per clip and pitch
// (in hundredths), so a repeated pitch costs nothing after its first play.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlMixerBackend final : public AudioBackend {
 public:
  /// Opens the device (or the dummy driver). Null when even that fails (logged).
  static std::unique_ptr<SdlMixerBackend> Open();
  /// Stops every channel, frees the device copies and closes the device.
  ~SdlMixerBackend() override;

  /// "sdl_mixer", or "sdl_mixer (dummy)" on the fallback driver.
  const char* Name() const override;
  int StartVoice(const AudioClip& clip, float pitch, bool loop, float gain) override;
  void SetVoiceGain(int voice, float gain) override;
  void PauseVoice(int voice) override;
  void ResumeVoice(int voice) override;
  void StopVoice(int voice) override;
  void ReleaseVoice(int voice) override;
  void ReleaseClip(const AudioClip& clip) override;
  void PrepareClip(const AudioClip& clip) override;

  struct Impl;  // device state, private to the .cpp

 private:
  explicit SdlMixerBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
