#pragma once
// OfflineMixBackend: mixes what the game plays into memory instead of a device, on the
// game's own clock: after each frame the owner asks for that frame's worth of samples.
// Each voice is also summed into a stem of its own kind (by default one stem; the
// owner may sort clips, music apart from effects), so levels can be measured per kind.
// The mix is kept in float, unclipped, so a sum past full scale shows as a peak over 1.
#include <functional>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OfflineMixBackend final : public AudioBackend {
 public:
  explicit OfflineMixBackend(int sampleRate = 44100);

  const char* Name() const override { return "offline"; }
  int StartVoice(const AudioClip& clip, float pitch, bool loop, float gain) override;
  void SetVoiceGain(int voice, float gain) override;
  void PauseVoice(int voice) override;
  void ResumeVoice(int voice) override;
  void StopVoice(int voice) override;
  void ReleaseVoice(int voice) override;
  void ReleaseClip(const AudioClip& clip) override;

  /// Sorts the voices started from now on into stems 0..stems-1 by their clip.
  void SetStems(int stems, std::function<int(const AudioClip&)> stemOf);
  /// Mixes the next `frames` sample frames (stereo) of every playing voice.
  void Render(int frames);

  int SampleRate() const { return sampleRate_; }
  /// The whole mix so far, stereo interleaved, unclipped.
  const std::vector<float>& Mix() const { return mix_; }
  /// Stem `stem` so far, stereo interleaved.
  const std::vector<float>& Stem(int stem) const { return stems_[static_cast<std::size_t>(stem)]; }
  int StemCount() const { return static_cast<int>(stems_.size()); }
  /// Voices sounding now.
  int ActiveVoices() const;

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    double position = 0.0;  // in the clip's frames
    double step = 1.0;      // clip frames per output frame
    float gain = 1.0f;
    int stem = 0;
    bool loop = false, paused = false, active = false;
  };
  Voice* At(int voice);

  int sampleRate_;
  std::vector<Voice> voices_;
  std::vector<std::vector<float>> stems_;
  std::vector<float> mix_;
  std::function<int(const AudioClip&)> stemOf_;
};

}  // namespace engine
