// Localization tables: a language file in an assets folder, read by the localization
// service and looked up in both languages.
#include <filesystem>
#include <string>

#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = [] {
    fuzz::QuietLog();
    const std::string assets = fuzz::ScratchDirectory() + "/assets";
    std::filesystem::create_directories(assets + "/localization");
    engine::Resources::SetAssetsDirectory(assets);
    return assets + "/localization/terms.json";
  }();
  fuzz::WriteFile(file, fuzz::Text(data, size));
  engine::Localization::Reset();
  engine::Localization::Initialize();
  for (auto language : {engine::Language::English, engine::Language::Japanese}) {
    engine::Localization::SetLanguage(language);
    (void)engine::Localization::Text("Play");
    (void)engine::Localization::HasTerm("");
  }
  return 0;
}
