#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

constexpr const char* FileLoggerName = "zippity-file";
constexpr std::size_t FileBytes = 1 << 20;
constexpr std::size_t RotatedFiles = 5;
// The log can hold paths and names from the player's machine: owner-only, like the saves.
constexpr mode_t FileMode = 0600;

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  // Lines may come from other threads (ALSA's, SDL's): the sinks lock themselves, the
  // file and the switches are atomic, the listener list is guarded.
  std::atomic<std::shared_ptr<spdlog::logger>> file;
  std::atomic<bool> consoleEnabled = true;
  std::atomic<LogLevel> consoleLevel = LogLevel::Warning;
  std::mutex listenersMutex;
  std::map<int, Log::Listener> listeners;
  int nextListener = 1;
  bool periodicFlushStarted = false;

  LogState() {
    console = spdlog::stderr_color_mt("zippity");
    console->set_pattern("%^%l%$: %v");
  }
};

LogState& State() {
  static LogState state;
  return state;
}

// The recent lines for crash reports: fixed slots written in turn, so keeping a line
// allocates nothing and a signal handler can read them as they are.
constexpr std::size_t RecentLineBytes = 256;
struct RecentLine {
  char text[RecentLineBytes];
  std::size_t size;
};
RecentLine g_recent[Log::RecentLineCount];
std::atomic<unsigned> g_recentNext{0};

void KeepRecent(LogLevel level, std::string_view message) {
  const unsigned slot = g_recentNext.fetch_add(1, std::memory_order_relaxed) % Log::RecentLineCount;
  RecentLine& line = g_recent[slot];
  line.text[0] = level == LogLevel::Error ? 'E' : level == LogLevel::Warning ? 'W' : 'I';
  line.text[1] = ':';
  line.text[2] = ' ';
  const std::size_t n = std::min(message.size(), RecentLineBytes - 3);
  std::memcpy(line.text + 3, message.data(), n);
  line.size = n + 3;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// Every file the sink opens, the first and each one started by a rotation, is created
// owner-only before it is opened, and kept so if it existed with a wider mode.
spdlog::file_event_handlers OwnerOnlyFiles() {
  spdlog::file_event_handlers handlers;
  handlers.before_open = [](const spdlog::filename_t& name) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, FileMode);
    if (fd >= 0) ::close(fd);
  };
  handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) { ::fchmod(::fileno(file), FileMode); };
  return handlers;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  KeepRecent(level, message);
  if (s.consoleEnabled && level >= s.consoleLevel) s.console->log(ToSpd(level), "{}", message);
  if (const auto file = s.file.load()) file->log(ToSpd(level), "{}", message);
  thread_local bool inListener = false;
  if (inListener) return;  // a listener that logs does not recurse
  std::map<int, Log::Listener> listeners;
  {
    std::lock_guard lock(s.listenersMutex);
    if (s.listeners.empty()) return;
    listeners = s.listeners;
  }
  inListener = true;
  for (auto& [id, listener] : listeners) listener(level, message);
  inListener = false;
}

bool Log::OpenFile(const std::string& directory) {
  LogState& s = State();
  CloseFile();
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(directory + "/zippity.log", FileBytes,
                                                                       RotatedFiles, false, OwnerOnlyFiles());
    auto file = std::make_shared<spdlog::logger>(FileLoggerName, std::move(sink));
    file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l: %v");
    // A warning or an error is on disk before the next line runs (a crash may follow);
    // the rest is flushed once a second by spdlog's one flusher thread, which walks the
    // registered loggers: nothing per frame, nothing per line.
    file->flush_on(spdlog::level::warn);
    spdlog::register_logger(file);
    if (!s.periodicFlushStarted) {
      spdlog::flush_every(std::chrono::seconds(1));
      s.periodicFlushStarted = true;
    }
    s.file.store(std::move(file));
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    Warning(std::string("Log file could not be opened in ") + directory + ": " + e.what());
    return false;
  }
}

void Log::CloseFile() {
  LogState& s = State();
  const auto file = s.file.exchange(nullptr);
  if (!file) return;
  file->flush();
  spdlog::drop(FileLoggerName);
}

void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }
void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.listenersMutex);
  const int id = s.nextListener++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  LogState& s = State();
  std::lock_guard lock(s.listenersMutex);
  s.listeners.erase(id);
}

void Log::VisitRecentLines(void (*visit)(const char* text, std::size_t size, void* context), void* context) {
  const unsigned next = g_recentNext.load(std::memory_order_relaxed);
  const unsigned count = next < static_cast<unsigned>(RecentLineCount) ? next : static_cast<unsigned>(RecentLineCount);
  for (unsigned i = next - count; i != next; ++i) {
    const RecentLine& line = g_recent[i % RecentLineCount];
    visit(line.text, line.size, context);
  }
}

void Log::Flush() {
  if (const auto file = State().file.load()) file->flush();
}

}  // namespace engine
