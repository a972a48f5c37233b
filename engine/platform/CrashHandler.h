#pragma once
// CrashHandler: when the game dies of a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
// SIGILL) or an uncaught exception, it writes a crash report into "crashes" in the data
// directory: the version, what happened, the stack, the last log lines and the
// recording so far. The signal path writes with async-signal-safe calls only, on a
// stack of its own. Reports hold no personal data: module paths are cut to their file
// names and the home directory reads "~". The next start finishes each new report
// (names demangled) and says where it is.
#include <string>
#include <vector>

namespace engine {

class CrashHandler {
 public:
  /// Writes one section of a report to `fd`; must be async-signal-safe.
  using SectionWriter = void (*)(int fd, void* context);

  /// Installs the handlers; reports go to `dataDirectory`/crashes (made owner-only).
  static void Install(const std::string& dataDirectory, const std::string& version);
  /// Removes the handlers (the default actions come back).
  static void Uninstall();
  /// The section "recording so far" comes from `writer` (null: none).
  static void SetRecordingWriter(SectionWriter writer, void* context);

  /// The reports written since the last start, finished (names demangled, frames of
  /// this same build named through addr2line when it is installed, renamed from
  /// ".new.txt" to ".txt"); returns their paths.
  static std::vector<std::string> FinishNewReports(const std::string& dataDirectory);
  /// `path` with the home directory shortened to "~".
  static std::string WithoutHome(const std::string& path);
};

}  // namespace engine
