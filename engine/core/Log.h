#pragma once
// The engine's log, the one place every line goes through: the console (warnings and
// errors unless asked for more), a rotating file in the data directory once it is known
// (every line; owner-only), and listeners (tests capture lines through them).
// The game writes through its front end, BWLog (foundation/BWLog.h), which names the
// calling class; engine code calls Info, Warning and Error here directly.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Adds a rotating log file "zippity.log" in `directory` (5 files of 1 MiB, each 0600),
  /// replacing a file opened before. Warnings and errors reach the disk at once, other
  /// lines within a second. False (with a warning) when the file cannot be opened.
  static bool OpenFile(const std::string& directory);
  /// Flushes and closes the log file; later lines go to the console and listeners only.
  static void CloseFile();
  /// Console output on or off (tests and benchmarks keep it quiet).
  static void SetConsoleEnabled(bool enabled);
  /// Only lines at or above `level` reach the console (Warning unless changed).
  static void SetConsoleLevel(LogLevel level);
  /// Listeners hear every line; the id removes it again.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  /// Flushes the file sink.
  static void Flush();

  /// The last lines kept in memory for crash reports, oldest first ("W: text"; long
  /// lines cut). Calls `visit` once a line. Async-signal-safe: no locks, no allocation.
  static constexpr int RecentLineCount = 40;
  static void VisitRecentLines(void (*visit)(const char* text, std::size_t size, void* context), void* context);
};

}  // namespace engine
