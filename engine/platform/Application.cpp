#include "engine/platform/Application.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

#ifndef ZP_VERSION
#define ZP_VERSION "0.0.0"
#endif

namespace engine {
namespace {
std::string g_dataPath;
std::atomic<bool> g_quit{false};

bool MakeDirectories(const std::string& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) return false;
  ::chmod(directory.c_str(), 0700);
  return ::access(directory.c_str(), W_OK | X_OK) == 0;
}
}  // namespace

const std::string& Application::Version() {
  static const std::string version = ZP_VERSION;
  return version;
}

bool Application::IsDebugBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

bool Application::UseDataDirectory(const std::string& directory) {
  std::string dir = directory;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (!MakeDirectories(dir)) {
    Log::Error("Data directory " + dir + " cannot be created or written: " + std::strerror(errno));
    return false;
  }
  g_dataPath = dir;
  return true;
}

const std::string& Application::PersistentDataPath() {
  if (g_dataPath.empty()) {
    if (char* pref = SDL_GetPrefPath("Pocketfolk", "Zippity")) {
      std::string dir = pref;
      SDL_free(pref);
      if (!UseDataDirectory(dir)) g_dataPath = dir;
    } else {
      const char* home = std::getenv("HOME");
      UseDataDirectory(std::string(home ? home : "/tmp") + "/.local/share/Pocketfolk/Zippity");
    }
  }
  return g_dataPath;
}

void Application::Quit() { g_quit = true; }
bool Application::QuitRequested() { return g_quit; }
void Application::ResetQuit() { g_quit = false; }

}  // namespace engine
