#pragma once
// The silent backend: every start succeeds and nothing is heard. Play time advances
// in the engine exactly as with a device.
#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  const char* Name() const override { return "null"; }
  int StartVoice(const AudioClip&, float, bool, float) override { return 0; }
  void SetVoiceGain(int, float) override {}
  void PauseVoice(int) override {}
  void ResumeVoice(int) override {}
  void StopVoice(int) override {}
  void ReleaseVoice(int) override {}
  void ReleaseClip(const AudioClip&) override {}
};

}  // namespace engine
