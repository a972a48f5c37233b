#pragma once
// RemoteSettings: balance values that can change without a new release, with an A/B
// layer that gives each install one test group ("A" or "B") for good.
//
// The settings are a JSON file: `remote_settings.json` in the data directory, or the
// file given with --remote-settings. Its form:
//   {
//     "values": {"enemy_spawn_increment": 0.3},
//     "ab":     {"enemy_spawn_increment": {"A": 0.2, "B": 0.4}}
//   }
// "values" holds numbers (and texts) for every player; "ab" holds, per key, one number
// per test group. A missing file means no remote values (every look-up gives its
// default). A file that does not parse keeps the values held before (the defaults at
// start) and is logged once, naming the file.
//
// The file is read when the settings are first used and checked again by Refresh()
// (at start and whenever the application resumes from pause); when its content has
// changed, the values are replaced and the settings-updated listeners run.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RemoteSettings {
 public:
  /// Preference key under which the install's test group is kept.
  static constexpr const char* GroupKey = "RemoteSettings_ABGroup";

  /// The settings of this process, read on first use.
  static RemoteSettings& Instance();
  /// Reads settings from `path` from now on ("" goes back to the data directory's file).
  static void SetFilePath(std::string path);
  /// Have the settings been made (and not reset since).
  static bool Exists();
  /// Forgets the settings and the listeners (tests); the next Instance() reads afresh.
  static void Reset();

  /// The file the settings come from.
  const std::string& FilePath() const { return path_; }
  /// Reads the file again; runs the listeners when its content changed. True if it did.
  bool Refresh();

  /// The remote number for `key` for every player, or `defaultValue`.
  float GetFloat(std::string_view key, float defaultValue) const;
  int GetInt(std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  /// The number for `key` of this install's test group, else the plain remote number,
  /// else `defaultValue`.
  float ABFloat(std::string_view key, float defaultValue);
  /// This install's test group, "A" or "B" (chosen on first use and kept in the store).
  const std::string& Group();

  /// Adds a settings-updated listener; the id removes it again.
  int AddUpdatedListener(std::function<void()> listener);
  void RemoveUpdatedListener(int id);

 private:
  RemoteSettings();
  bool Read(bool notify);

  struct Listener {
    int id;
    std::function<void()> fn;
  };

  std::string path_;
  std::string lastContent_;
  bool haveRead_ = false;
  std::map<std::string, double, std::less<>> numbers_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, std::map<std::string, double>, std::less<>> groups_;
  std::string group_;
  std::shared_ptr<std::vector<Listener>> listeners_ = std::make_shared<std::vector<Listener>>();
};

}  // namespace engine
