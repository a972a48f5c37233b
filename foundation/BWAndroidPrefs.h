#pragma once
// BWAndroidPrefs: the layer between BWPlayerPrefs and the engine's preference store.
// Its start-up also migrates, once, the old text save file "savefile" of the data
// directory into the store: one "key<sep>value" record per line, the separator being
// "," when no persistence-code version was ever stored and "|" after that. Values are
// stored as int, else float, else string, by what they parse as. The file is then
// deleted and the versions stamped, so the migration never runs twice.
#include <map>
#include <string>
#include <string_view>

namespace Brindlewick {

class BWAndroidPrefs {
 public:
  /// First call: Load(). Later calls do nothing.
  static void Init();
  static bool Configured();
  /// Forgets Init (with BWPlayerPrefs::Shutdown).
  static void Reset();
  /// Migrates the save file when the stored code version is below 1.0.
  static void Load();
  /// Moves the save file's records into the store, deletes it and stamps the versions.
  static void Migrate();
  /// The save file's records: lines split at the first `separator`; empty lines and
  /// lines without one are skipped; of a repeated key the last record wins. Bytes that
  /// are not UTF-8 become U+FFFD.
  static std::map<std::string, std::string> GetLegacyDict(std::string_view bytes, char separator);
  /// The save file's path: the data directory followed by "/savefile".
  static std::string SaveFilePath();

  /// Straight to the engine's preference store.
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static int GetInt(std::string_view key, int defValue);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defValue);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defValue);
  static void SetString(std::string_view key, std::string_view value);
  /// Nothing: the store writes each frame's changes together at the frame's end.
  static void Save();
  /// Deletes every key.
  static void ClearPlayerPrefs();
};

}  // namespace Brindlewick
