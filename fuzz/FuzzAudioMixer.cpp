// The audio mixer asset (groups, parents, volumes, exposed parameters), read from an
// assets folder as the game reads it; a broken one falls back to the standard layout.
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "services/audio/AudioAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = [] {
    fuzz::QuietLog();
    new engine::Engine();  // the mixer is built in the running engine's audio system
    const std::string assets = fuzz::ScratchDirectory() + "/assets";
    std::filesystem::create_directories(assets + "/audio");
    engine::Resources::SetAssetsDirectory(assets);
    return assets + "/audio/FuzzMixer.json";
  }();
  fuzz::WriteFile(file, fuzz::Text(data, size));
  Brindlewick::LoadAudioMixer("FuzzMixer");
  return 0;
}
