// The old text save file, through the whole migration: written into a fresh data
// directory, moved into the preference store at start-up, and read back.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    fuzz::QuietLog();
    const std::string path = fuzz::ScratchDirectory() + "/data";
    std::filesystem::create_directories(path);
    if (!engine::Application::UseDataDirectory(path)) std::abort();
    return path;
  }();
  Brindlewick::BWPlayerPrefs::Shutdown();
  for (const char* file : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) std::filesystem::remove(dir + "/" + file);
  fuzz::WriteFile(dir + "/savefile", fuzz::Text(data, size));
  Brindlewick::BWPlayerPrefs::Init();
  // On a fresh store the migration always runs, and it runs once: the file is gone after.
  if (std::filesystem::exists(dir + "/savefile")) std::abort();
  (void)Brindlewick::BWPlayerPrefs::GetInt("Player_Coins", 0);
  (void)Brindlewick::BWPlayerPrefs::GetString("Player_Nickname", "");
  (void)Brindlewick::BWPlayerPrefs::GetLastCodeVersion();
  Brindlewick::BWPlayerPrefs::Shutdown();
  return 0;
}
