// Sound banks: groups of clips with volumes and pitch ranges.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "services/audio/BWAudioBank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine* engine = [] {
    fuzz::QuietLog();
    return new engine::Engine();  // the clips a bank names are looked up in its audio system
  }();
  (void)engine;
  std::unique_ptr<Brindlewick::BWAudioBank> bank =
      Brindlewick::BWAudioBank::FromJson(fuzz::Text(data, size), "fuzz.json");
  return 0;
}
