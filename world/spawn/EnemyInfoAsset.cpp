/*
 * Reads the enemy asset from JSON: three spawn chances and one entry per enemy kind. LoadFile
 * fetches the text and Parse checks it through the small readers below. These share one
 * convention: on failure they return false with the field's path in the error, and Parse puts the
 * source name in front. Entries are stored in kEnemyKinds order, and Find looks them up by kind
 * index. Parse stores template names only and sets no template pointers.
 */
#include "world/spawn/EnemyInfoAsset.h"

#include "foundation/AssetFolder.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonNumber.h"
#include "fmt/format.h"
#include "world/spawn/EnemyKinds.h"

using nlohmann::json;

EnemyInfo* EnemyInfoAsset::Find(EnemyType type) {
  const int index = EnemyKindIndex(type);
  // A type without an index gives null, so callers must check. Otherwise the result points into
  // this asset and must not outlive it.
  if (index < 0) return nullptr;
  return &enemies[static_cast<std::size_t>(index)];
}

namespace {

// Reads a number field; a missing one keeps `fallback`, a wrong type is an error.
bool ReadFloat(const json& object, const char* key, float fallback, float& out, std::string& error,
               const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) {
    out = fallback;
    return true;
  }
  std::optional<float> number = engine::ReadJsonNumber<float>(*it, -1e9f, 1e9f, error);
  if (!number) {
    // The number reader leaves a bare reason in `error`; putting the path in front gives a message
    // that starts like "enemies[2].speed".
    error = where + "." + key + " " + error;
    return false;
  }
  out = *number;
  return true;
}

// Reads a number field that must be at least `least` (more than it when `strict`).
bool ReadBounded(const json& object, const char* key, float fallback, float least, bool strict, float& out,
                 std::string& error, const std::string& where) {
  // The fallback goes through the same bound check as a value from the file. `out` is already
  // written when the bound fails, so it must not be used after a false return.
  if (!ReadFloat(object, key, fallback, out, error, where)) return false;
  // With `least` at 0, the strict form refuses a speed of 0, while the other form accepts a
  // wakeUpDelay of 0.
  if (strict ? out > least : out >= least) return true;
  error = where + "." + key + " must be " + (strict ? "more than " : "at least ") + fmt::format("{}", least) +
          " (found " + fmt::format("{}", out) + ")";
  return false;
}

// Reads a whole number field; a missing one keeps `fallback`.
bool ReadCount(const json& object, const char* key, int fallback, int least, int& out, std::string& error,
               const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) {
    out = fallback;
    return true;
  }
  // A number written as 3.0 is a floating-point value to the JSON library, so it is refused here.
  if (!it->is_number_integer() || it->get<long long>() < least) {
    error = where + "." + key + " must be a whole number of at least " + std::to_string(least);
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadTuning(const json& entry, EnemyTuning& out, std::string& error, const std::string& where) {
  // Speed is the one tuning field that must be present. Without this check ReadBounded would
  // quietly use the default of 7.
  if (!entry.contains("speed")) {
    error = where + ".speed is missing (cells per second)";
    return false;
  }
  const EnemyTuning fallback;
  if (!ReadBounded(entry, "speed", fallback.speed, 0.0f, true, out.speed, error, where) ||
      !ReadBounded(entry, "chargeCooldown", fallback.chargeCooldown, 0.0f, false, out.chargeCooldown, error, where) ||
      !ReadCount(entry, "awakeMovesMin", fallback.awakeMovesMin, 1, out.awakeMovesMin, error, where) ||
      !ReadCount(entry, "awakeMovesMax", fallback.awakeMovesMax, 1, out.awakeMovesMax, error, where) ||
      !ReadBounded(entry, "wakeUpDelay", fallback.wakeUpDelay, 0.0f, false, out.wakeUpDelay, error, where))
    return false;
  // Compared only after both are read, since either may come from the defaults: an entry that sets
  // just awakeMovesMin to 25 fails against the default maximum of 20.
  if (out.awakeMovesMax <= out.awakeMovesMin) {
    error = where + ".awakeMovesMax must be more than awakeMovesMin (the range excludes its end)";
    return false;
  }
  return true;
}

bool ReadChance(const json& root, const char* key, EntitySpawnChance& out, std::string& error) {
  auto it = root.find(key);
  if (it == root.end() || !it->is_object()) {
    error = std::string(key) + " is missing or not an object";
    return false;
  }
  float base = 0, final = 0, step = 0;
  if (!ReadFloat(*it, "baseSpawnChance", 0.0f, base, error, key)) return false;
  // A missing final chance takes the base value, so an object with only a baseSpawnChance of 0.2
  // gives 0.2, 0.2 and a step of 0.
  if (!ReadFloat(*it, "finalSpawnChance", base, final, error, key)) return false;
  if (!ReadFloat(*it, "spawnChanceIncrement", 0.0f, step, error, key)) return false;
  out = EntitySpawnChance(base, final, step);
  return true;
}

}  // namespace

bool EnemyInfoAsset::Parse(const std::string& text, const std::string& sourceName, EnemyInfoAsset& out,
                           std::string& error) {
  json root = json::parse(text, nullptr, false);
  auto fail = [&](const std::string& what) {
    error = sourceName + ": " + what;
    return false;
  };
  if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");

  // Everything is read into this local asset and moved to `out` at the very end, so a failed parse
  // leaves the caller's data as it was.
  EnemyInfoAsset asset;
  std::string what;
  // The || chain stops at the first failure, so `what` holds that field's message when it reaches
  // `fail`.
  if (!ReadChance(root, "enemySpawnChance", asset.enemySpawnChance, what) ||
      !ReadChance(root, "powerupSpawnChance", asset.powerupSpawnChance, what) ||
      !ReadChance(root, "coinSpawnChance", asset.coinSpawnChance, what))
    return fail(what);

  auto list = root.find("enemies");
  if (list == root.end() || !list->is_array()) return fail("enemies is missing or not an array");
  // The count must match exactly because entries belong to kinds by position; a shorter list would
  // leave the last kinds without templates.
  if (list->size() != static_cast<std::size_t>(kEnemyKindCount))
    return fail("enemies must have " + std::to_string(kEnemyKindCount) + " entries (" +
                std::string(kEnemyKinds.front().name) + " to " + std::string(kEnemyKinds.back().name) + "), found " +
                std::to_string(list->size()));
  for (int i = 0; i < kEnemyKindCount; ++i) {
    const json& entry = (*list)[static_cast<std::size_t>(i)];
    const std::string where = "enemies[" + std::to_string(i) + "]";
    if (!entry.is_object()) return fail(where + " is not an object");
    const std::string_view expected = kEnemyKinds[static_cast<std::size_t>(i)].name;
    // The kind field is optional and serves as a cross-check. It does not move an entry to another
    // place, but it catches a list whose entries were swapped.
    if (auto kind = entry.find("kind");
        kind != entry.end() && (!kind->is_string() || kind->get<std::string>() != expected))
      return fail(where + ".kind must be \"" + std::string(expected) + "\" (entries follow the enemy kind order)");
    EnemyInfo& info = asset.enemies[static_cast<std::size_t>(i)];
    // The car template is the kind's own unless the entry names another.
    auto templ = entry.find("enemyTemplate");
    if (templ == entry.end()) {
      info.enemyTemplateName = std::string(kEnemyKinds[static_cast<std::size_t>(i)].templateName);
    } else if (!templ->is_string() || templ->get<std::string>().empty()) {
      return fail(where + ".enemyTemplate must name the enemy car template");
    } else {
      info.enemyTemplateName = templ->get<std::string>();
    }
    auto rigs = entry.find("alternateRigTemplates");
    // An empty list is refused because EnemyInfo::NextRigTemplate would have no model to hand out
    // and would return null.
    if (rigs == entry.end() || !rigs->is_array() || rigs->empty())
      return fail(where + ".alternateRigTemplates must list at least one car model");
    for (const json& rig : *rigs) {
      if (!rig.is_string() || rig.get<std::string>().empty())
        return fail(where + ".alternateRigTemplates holds a value that is not a model name");
      info.rigTemplateNames.push_back(rig.get<std::string>());
    }
    // The offset and multiplier defaults repeat those in EnemyInfo, so leaving the fields out
    // gives the same values as an untouched entry.
    if (!ReadFloat(entry, "spawnChanceOffset", 0.0f, info.spawnChanceOffset, what, where) ||
        !ReadFloat(entry, "spawnChanceMultiplier", 1.0f, info.spawnChanceMultiplier, what, where) ||
        !ReadTuning(entry, info.tuning, what, where))
      return fail(what);
  }
  out = std::move(asset);
  return true;
}

bool EnemyInfoAsset::LoadFile(const std::string& path, EnemyInfoAsset& out, std::string& error) {
  std::string text;
  if (!ReadAssetText(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  return Parse(text, path, out, error);
}
