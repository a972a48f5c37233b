#pragma once
// The application's own facts and controls: version, build kind, data directory, the
// system browser, quit.
#include <functional>
#include <string>

namespace engine {

class Application {
 public:
  /// The version string from the build, e.g. "0.1.0".
  static const std::string& Version();
  /// True in a debug build (assertions on).
  static bool IsDebugBuild();
  /// Always false here: there is no editor around the game.
  static bool IsEditor() { return false; }
  /// The persistent data directory, ending without a slash. Set once at start
  /// (UseDataDirectory); otherwise the user's data directory from SDL.
  static const std::string& PersistentDataPath();
  /// Uses `directory` as the data directory; a missing one is created owner-only, an
  /// existing one keeps its mode.
  /// Returns false with a log line when it cannot be created or read; a read-only one
  /// is used with a warning (nothing will be saved).
  static bool UseDataDirectory(const std::string& directory);
  /// Opens an http or https address in the system browser (xdg-open, started without a
  /// shell). Anything else (another scheme, blanks or control characters) is refused
  /// with a log line and nothing runs. True when the browser was started.
  static bool OpenUrl(const std::string& url);
  /// Replaces the browser for addresses OpenUrl accepts (tests record them; null: xdg-open).
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  /// Is `url` an address OpenUrl would open.
  static bool IsOpenableUrl(const std::string& url);
  /// Asks the main loop to end after the current frame.
  static void Quit();
  static bool QuitRequested();
  static void ResetQuit();
};

}  // namespace engine
