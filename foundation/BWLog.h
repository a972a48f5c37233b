#pragma once
// BWLog: the game's logging front end; every line goes on to the engine's log
// (engine/core/Log.h), which owns the console, the log file and their format. Each line
// is the calling class in brackets, a blank and the message; it is kept in an in-memory
// history and, for warnings and errors outside the editor, followed by a compact stack
// trace: the caller as "-   [Class] Method() (File.cpp) Ln:42 \n", then the outer frames
// that belong to a class as "-   [Class] Method() \n". Output stays on in release
// builds unless enableOnRelease is switched off.
//
//   BWLog::Log("BWAudioManager created", "green");
//   BWLog::LogWarning("Sound bank " + name + " not found");
//   BWLog::LogFormat("Got Remote Value {0}: {1}", key, value);
#include <fmt/core.h>

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace Brindlewick {

class BWLog {
 public:
  /// Write to the engine's log even in a non-debug build outside the editor.
  static inline bool enableOnRelease = true;

  /// The facts of the running platform that decide colouring, traces and output.
  struct Platform {
    bool inEditor = false;
    bool debugBuild = false;
  };
  /// The platform as the application reports it, unless overridden.
  static Platform CurrentPlatform();
  /// Overrides the platform facts (tests, tools); ResetPlatform returns to the real ones.
  static void SetPlatform(Platform platform);
  static void ResetPlatform();

  /// A message text that remembers where it was written.
  struct Message {
    std::string_view text;
    std::source_location where;
    template <class S>
    requires std::is_convertible_v<const S&, std::string_view> Message(
        const S& s, std::source_location location = std::source_location::current())
        : text(s), where(location) {}
  };

  /// "[Class]" of the caller, "[NoClass]" when the caller belongs to no class.
  static std::string CallingClass(std::source_location where = std::source_location::current());
  /// The compact stack trace from the caller outwards.
  static std::string StackTrace(std::source_location where = std::source_location::current());

  /// Writes the message to the engine's log; `color` tags it in the editor.
  static void Log(Message message, std::string_view color = {});
  /// The same as a warning, with the stack trace.
  static void LogWarning(Message message, std::string_view color = {});
  /// The same to the engine's error log, with the stack trace.
  static void LogError(Message message, std::string_view color = {});
  /// Substitutes {0}, {1}, ... then writes as Log.
  template <class... Args>
  [[gnu::always_inline]] static void LogFormat(Message message, const Args&... args) {
    WriteFormatted(message, fmt::make_format_args(args...));
  }

  /// Every composed line so far (without traces), oldest first.
  static const std::vector<std::string>& Logs();
  /// Empties the history (tests).
  static void ClearLogs();

  /// The class part of a compiler function signature ("void Game::Die()" -> "Game"),
  /// empty for a free function.
  static std::string ClassOf(std::string_view functionName);

 private:
  static void WriteFormatted(const Message& message, fmt::format_args args);
};

}  // namespace Brindlewick
