// WAV files: the clip decoder must end on any bytes, and what it returns must be whole
// sample frames.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int16_t> samples;
  int channels = 0, frequency = 0;
  std::string error;
  if (engine::AudioClip::DecodeWav(data, size, samples, channels, frequency, error)) {
    if (channels < 1 || channels > 2 || samples.size() % static_cast<std::size_t>(channels) != 0) std::abort();
    if (samples.size() > size) std::abort();  // never more samples than bytes
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
