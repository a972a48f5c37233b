// Remote settings: the file a download hands the game, read through the settings
// object and its typed getters.
#include <string>

#include "engine/platform/RemoteSettings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    fuzz::QuietLog();
    return fuzz::ScratchDirectory() + "/remote_settings.json";
  }();
  fuzz::WriteFile(path, fuzz::Text(data, size));
  engine::RemoteSettings::Reset();
  engine::RemoteSettings::SetFilePath(path);
  engine::RemoteSettings& settings = engine::RemoteSettings::Instance();
  settings.Refresh();
  for (const char* key : {"a", "speed", "coins", ""}) {
    (void)settings.GetInt(key, 1);
    (void)settings.GetFloat(key, 1.0f);
    (void)settings.GetString(key, "x");
  }
  return 0;
}
