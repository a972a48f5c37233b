#pragma once
// The engine's log: console, a rotating file in the data directory once it is known,
// and listeners (tests capture lines through them).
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

  /// Adds a rotating log file "zippity.log" in `directory` (5 files of 1 MiB).
  static void OpenFile(const std::string& directory);
  /// Console output on or off (tests and benchmarks keep it quiet).
  static void SetConsoleEnabled(bool enabled);
  /// Only lines at or above `level` reach the console.
  static void SetConsoleLevel(LogLevel level);
  /// Listeners hear every line; the id removes it again.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  /// Flushes the file sink.
  static void Flush();
};

}  // namespace engine
