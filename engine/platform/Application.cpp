#include "engine/platform/Application.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

#ifndef ZP_VERSION
#define ZP_VERSION "0.0.0"
#endif

extern char** environ;  // the process environment, handed on to the browser

namespace engine {
namespace {
std::string g_dataPath;
std::atomic<bool> g_quit{false};

// Makes every missing directory on the way, owner-only. A directory that exists keeps
// its mode: it is the user's (pointed at a shared folder, the game must not lock the
// user out of it). On failure `error` says what is wrong.
bool MakeDirectories(const std::string& directory, std::string& error) {
  struct stat st;
  if (::stat(directory.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      error = "it exists and is not a directory";
      return false;
    }
  } else {
    const std::size_t slash = directory.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(directory.substr(0, slash), error)) return false;
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
      error = std::string("it cannot be created: ") + std::strerror(errno);
      return false;
    }
  }
  if (::access(directory.c_str(), R_OK | X_OK) != 0) {
    error = std::string("it cannot be read: ") + std::strerror(errno);
    return false;
  }
  // Read-only (a read-only mount, a folder of another user's): the game plays on what
  // it reads there, and the preference store says that progress cannot be saved.
  if (::access(directory.c_str(), W_OK) != 0)
    Log::Warning("Data directory " + directory + " is read-only (" + std::strerror(errno) +
                 "): progress cannot be saved this time");
  return true;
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
  std::string error;
  if (!MakeDirectories(dir, error)) {
    Log::Error("Data directory " + dir + " cannot be used: " + error);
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

bool Application::IsOpenableUrl(const std::string& url) {
  std::string scheme;
  for (char c : url.substr(0, 8)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t rest = 0;
  if (scheme.starts_with("https://")) rest = 8;
  else if (scheme.starts_with("http://")) rest = 7;
  else return false;
  if (url.size() <= rest || url[rest] == '/') return false;  // no host
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

namespace {
std::function<bool(const std::string&)> g_urlOpener;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { g_urlOpener = std::move(opener); }

bool Application::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    std::string shown = url.substr(0, 200);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';  // one line in the log, always
    Log::Warning("Refused to open \"" + shown + "\": only http and https addresses are opened");
    return false;
  }
  if (g_urlOpener) return g_urlOpener(url);
  // The address is one argument of xdg-open: no shell ever reads it.
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Error(std::string("The browser cannot be started (xdg-open: ") + std::strerror(rc) + ")");
    return false;
  }
  // Reaped in the background so that no finished child lingers.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void Application::Quit() { g_quit = true; }
bool Application::QuitRequested() { return g_quit; }
void Application::ResetQuit() { g_quit = false; }

}  // namespace engine
