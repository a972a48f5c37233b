#pragma once
// BWPlayerPrefs: the one door to everything the game remembers between launches.
//
// Values live in the engine's preference store (see engine/platform/PreferenceStore.h),
// reached through BWAndroidPrefs. On top of the store's int, float and string this adds
// three encodings:
//  * bool: the integer 1 or 0; any non-zero integer reads as true.
//  * date and time: a string holding the instant in UTC as "yyyy-MM-dd HH:mm:ss"
//    (fixed, culture-independent, whole seconds). An absent, empty or unreadable text
//    gives the caller's default unchanged.
//  * string list: the items joined by a separator (default ","); read back by splitting
//    on it with empty items kept. An absent key gives one empty item.
// Every change is seen at once by every reader and reaches the disk with the frame's
// end (all of a frame's changes in one transaction); Save() also stamps the application and
// persistence-code versions, so the first change of any value writes them.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace Brindlewick {

/// An instant to the whole second. Shown to the player in local time; stored in UTC.
using DateTime = std::chrono::sys_seconds;

/// The smallest date (1 January of the year 1, 00:00:00).
DateTime MinDateTime();
/// The current instant, cut to the whole second.
DateTime Now();

/// A dotted version "major.minor[.build[.revision]]", compared part by part; a missing
/// part is lower than any present one (so 1.2 < 1.2.0).
struct BWVersion {
  int parts[4] = {0, 0, -1, -1};

  BWVersion() = default;
  BWVersion(int major, int minor, int build = -1, int revision = -1) : parts{major, minor, build, revision} {}
  /// Parses "1.2.0"; false (and *this untouched) for anything else.
  bool TryParse(std::string_view text);
  std::string ToString() const;
  friend auto operator<=>(const BWVersion&, const BWVersion&) = default;
};

class BWPlayerPrefs {
 public:
  /// Key of the application version written by the last Save.
  static constexpr const char* LAST_SAVED_GAME_VERSION = "BW_LastSavedVersion";
  /// Key of the persistence-code version written by the last Save.
  static constexpr const char* LAST_SAVED_BW_CODE_VERSION = "BW_ShardCodeVersion";
  /// The version of this persistence code.
  static const BWVersion BW_CODE_VERSION;
  static constexpr const char* BW_CODE_VERSION_STRING = "1.2.0";
  /// The application's version string (engine::Application::Version()).
  static const std::string& BW_APPLICATION_VERSION();

  /// First call: migrates the old save file once (BWAndroidPrefs::Init) and logs
  /// "BWPlayerPrefs initialized". Later calls do nothing.
  static void Init();
  /// Has Init run.
  static bool Configured();
  /// Quit: folds the store's log into the database and closes it; Init may run again
  /// afterwards (tests start each case from here).
  static void Shutdown();
  /// False when the saved progress cannot be written this run (the file is read-only,
  /// the disk full, ...): the game runs on what it read and should tell the player.
  static bool CanSave();
  /// A good moment for the store to fold its log into the database (the end of a run);
  /// it does so in the background and this returns at once.
  static void Checkpoint();

  /// The store's own types, forwarded through BWAndroidPrefs: a getter gives `defValue`
  /// for an absent key; a set value is read back at once and written at the frame's end.
  static int GetInt(std::string_view key, int defValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  /// Integer encoding: non-zero is true.
  static bool GetBool(std::string_view key, bool defValue = false);
  static void SetBool(std::string_view key, bool value);

  /// The instant under `key`, or `defValue` when absent, empty or unreadable.
  static DateTime GetDate(std::string_view key, DateTime defValue);
  static void SetDate(std::string_view key, DateTime value);
  /// The fixed text form used in the store ("2026-12-23 10:30:15", UTC).
  static std::string FormatDate(DateTime value);
  /// Reads FormatDate's text; false when it is not exactly that form.
  static bool ParseDate(std::string_view text, DateTime& out);

  /// Split on `separator`, empty items kept; an absent key gives {""}.
  static std::vector<std::string> GetStringArray(std::string_view key, std::string_view separator = ",");
  static void SetStringArray(std::string_view key, const std::vector<std::string>& values,
                             std::string_view separator = ",");

  /// The persistence-code version of the last Save; 0.0 when none or unreadable.
  /// Logs "Version string: " and the stored text.
  static BWVersion GetLastCodeVersion();
  /// Stamps both versions (each is written only when it differs from the stored text;
  /// the store has every change committed already). `saveToCloud` has no effect.
  static void Save(bool saveToCloud = true);
  /// Deletes every key, then Save.
  static void ClearPrefs();
  /// Deletes every key and stamps nothing: the next launch finds an empty store, as on
  /// the first launch.
  static void DeleteAll();
};

}  // namespace Brindlewick
