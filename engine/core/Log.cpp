#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <sys/stat.h>

#include <map>
#include <memory>

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool consoleEnabled = true;
  LogLevel consoleLevel = LogLevel::Info;
  std::map<int, Log::Listener> listeners;
  int nextListener = 1;
  bool inListener = false;

  LogState() {
    console = spdlog::stderr_color_mt("zippity");
    console->set_pattern("%^%l%$: %v");
  }
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (s.consoleEnabled && level >= s.consoleLevel) s.console->log(ToSpd(level), "{}", message);
  if (s.file) s.file->log(ToSpd(level), "{}", message);
  if (!s.listeners.empty() && !s.inListener) {
    s.inListener = true;  // a listener that logs does not recurse
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners) listener(level, message);
    s.inListener = false;
  }
}

void Log::OpenFile(const std::string& directory) {
  LogState& s = State();
  if (s.file) return;
  try {
    const std::string path = directory + "/zippity.log";
    // The log can hold paths and names from the player's machine: owner-only, like the saves.
    const mode_t previous = ::umask(077);
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, 1 << 20, 5);
    ::umask(previous);
    ::chmod(path.c_str(), 0600);
    s.file = std::make_shared<spdlog::logger>("zippity-file", sink);
    s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l: %v");
    s.file->flush_on(spdlog::level::warn);
  } catch (const spdlog::spdlog_ex& e) {
    Warning(std::string("Log file could not be opened in ") + directory + ": " + e.what());
  }
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }
void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  const int id = s.nextListener++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

void Log::Flush() {
  if (auto& f = State().file) f->flush();
}

}  // namespace engine
