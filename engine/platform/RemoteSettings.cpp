/*
 * Loads a JSON file into three look-up maps and answers the game's queries from them. Read() is
 * the only path that fills the maps: the constructor runs it silently, while Refresh() also
 * notifies listeners, and SetFilePath() goes through Refresh() once an instance exists. New maps
 * are built beside the old ones and moved in after the document has parsed. The test group comes
 * from PreferenceStore, and ABFloat() combines it with the file's per-group numbers.
 */
#include "engine/platform/RemoteSettings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

namespace {
// Remote numbers are read as floats: one a float cannot hold (1e300) is left out.
std::optional<double> ReadNumber(const nlohmann::json& value, const std::string& key, const std::string& path) {
  std::string error;
  const float limit = std::numeric_limits<float>::max();
  std::optional<double> number = ReadJsonNumber<double>(value, -limit, limit, error);
  if (!number) Log::Error("Remote settings file " + path + ": \"" + key + "\" " + error + "; it is left out");
  return number;
}

std::unique_ptr<RemoteSettings> g_instance;
// Kept outside the instance, so a path set before the first Instance() call is picked up by the
// constructor. Empty selects the data directory's file.
std::string g_path;
int g_nextListenerId = 1;  // never reused, even across Reset: a stale id removes nothing

// nullopt-like: `found` tells whether the file is there at all.
std::string ReadFile(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  if (!found) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

RemoteSettings::RemoteSettings() {
  path_ = g_path.empty() ? Application::PersistentDataPath() + "/remote_settings.json" : g_path;
  Read(false);
}

RemoteSettings& RemoteSettings::Instance() {
  if (!g_instance) g_instance.reset(new RemoteSettings());
  return *g_instance;
}

bool RemoteSettings::Exists() { return g_instance != nullptr; }

void RemoteSettings::SetFilePath(std::string path) {
  g_path = std::move(path);
  if (g_instance) {
    g_instance->path_ = g_path.empty() ? Application::PersistentDataPath() + "/remote_settings.json" : g_path;
    g_instance->Refresh();
  }
}

void RemoteSettings::Reset() {
  g_instance.reset();
  g_path.clear();
}

bool RemoteSettings::Refresh() { return Read(true); }

bool RemoteSettings::Read(bool notify) {
  bool found = false;
  std::string content = ReadFile(path_, found);
  // Content is remembered before it is parsed, so a broken file is reported once and later
  // refreshes stop here until it changes. haveRead_ lets the first read through even when the file
  // is missing and its content is empty.
  if (haveRead_ && content == lastContent_) return false;
  haveRead_ = true;
  lastContent_ = content;

  std::map<std::string, double, std::less<>> numbers;
  std::map<std::string, std::string, std::less<>> texts;
  std::map<std::string, std::map<std::string, double>, std::less<>> groups;
  if (found) {
    nlohmann::json document = nlohmann::json::parse(content, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
      Log::Error("Remote settings file " + path_ + " is not a JSON object; the current values stay");
      return false;
    }
    if (auto it = document.find("values"); it != document.end() && it->is_object()) {
      for (auto& [key, value] : it->items()) {
        if (value.is_number()) {
          if (auto number = ReadNumber(value, key, path_)) numbers[key] = *number;
        } else if (value.is_boolean()) numbers[key] = value.get<bool>() ? 1.0 : 0.0;
        else if (value.is_string()) texts[key] = value.get<std::string>();
      }
    }
    if (auto it = document.find("ab"); it != document.end() && it->is_object()) {
      for (auto& [key, perGroup] : it->items()) {
        if (!perGroup.is_object()) continue;
        for (auto& [group, value] : perGroup.items())
          if (value.is_number()) {
            // groups[key] is created only for an accepted number, so a key with none falls back to
            // the plain value in ABFloat().
            if (auto number = ReadNumber(value, key, path_)) groups[key][group] = *number;
          }
      }
    }
  }
  numbers_ = std::move(numbers);
  texts_ = std::move(texts);
  groups_ = std::move(groups);
  if (notify) {
    // Walk the list as it was: a listener may add or remove listeners.
    auto current = listeners_;
    // A listener removed during this walk is still called this time; one added waits for the next
    // change.
    for (const Listener& listener : *current) listener.fn();
  }
  return true;
}

float RemoteSettings::GetFloat(std::string_view key, float defaultValue) const {
  auto it = numbers_.find(key);
  return it == numbers_.end() ? defaultValue : static_cast<float>(it->second);
}

int RemoteSettings::GetInt(std::string_view key, int defaultValue) const {
  auto it = numbers_.find(key);
  // The negated comparison also sends NaN to the default. A float-sized number such as 3e9 passes
  // Read() but exceeds an int, so it gives the default too; 2.5 rounds to 3 and -2.5 to -3.
  if (it == numbers_.end() || !(std::fabs(it->second) <= std::numeric_limits<int>::max())) return defaultValue;
  return static_cast<int>(std::lround(it->second));
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? std::string(defaultValue) : it->second;
}

float RemoteSettings::ABFloat(std::string_view key, float defaultValue) {
  // Group() is asked only when the key has group numbers, so other look-ups never draw a group. A
  // group without a number for the key gets the plain value.
  if (auto it = groups_.find(key); it != groups_.end()) {
    if (auto value = it->second.find(Group()); value != it->second.end()) return static_cast<float>(value->second);
  }
  return GetFloat(key, defaultValue);
}

const std::string& RemoteSettings::Group() {
  if (!group_.empty()) return group_;
  PreferenceStore& store = PreferenceStore::Shared();
  group_ = store.GetString(GroupKey);
  // An absent key reads as an empty string, so a first run and an unknown stored value both lead
  // to a new draw.
  if (group_ != "A" && group_ != "B") {
    // Not from the game's seeded generator: joining a group must not change the run.
    std::random_device device;
    group_.assign(1, (device() & 1u) ? 'B' : 'A');
    store.SetString(GroupKey, group_);
  }
  return group_;
}

int RemoteSettings::AddUpdatedListener(std::function<void()> listener) {
  // Changes go into a copy that replaces the list, which leaves the vector Read() may be walking
  // untouched.
  auto next = std::make_shared<std::vector<Listener>>(*listeners_);
  const int id = g_nextListenerId++;
  next->push_back(Listener{id, std::move(listener)});
  listeners_ = std::move(next);
  return id;
}

void RemoteSettings::RemoveUpdatedListener(int id) {
  auto next = std::make_shared<std::vector<Listener>>(*listeners_);
  std::erase_if(*next, [id](const Listener& l) { return l.id == id; });
  listeners_ = std::move(next);
}

}  // namespace engine
