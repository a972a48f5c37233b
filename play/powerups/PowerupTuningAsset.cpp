/*
 * Turns JSON text into one checked group of settings per power-up. LoadFile fetches the text and
 * Parse checks it from the outside in: the overall shape, the names used, the shared timer block,
 * then each power-up's entry. Small typed readers do the field checks, and the first one that
 * fails ends the whole read with its message.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fmt/format.h"

#include "foundation/AssetFolder.h"
#include "play/powerups/PowerupTuningAsset.h"

using nlohmann::json;

namespace {

// Each reader keeps the field's value when the key is missing and says what is wrong
// when it is there with a bad value.
bool ReadFlag(const json& entry, const char* key, bool& out, std::string& error, const std::string& where) {
  auto it = entry.find(key);
  if (it == entry.end()) return true;
  if (!it->is_boolean()) {
    error = where + "." + key + " must be true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadNumber(const json& entry, const char* key, float least, bool strict, float& out, std::string& error,
                const std::string& where) {
  auto it = entry.find(key);
  if (it == entry.end()) return true;
  // The type test comes first because get<float> throws on a string or an object. With least 0, a
  // strict field such as radius refuses 0, while yOffset accepts it.
  const bool ok = it->is_number() && (strict ? it->get<float>() > least : it->get<float>() >= least);
  if (!ok) {
    error =
        where + "." + key + " must be a number " + (strict ? "more than " : "of at least ") + fmt::format("{}", least);
    return false;
  }
  out = it->get<float>();
  return true;
}

bool ReadCount(const json& entry, const char* key, int least, int& out, std::string& error, const std::string& where) {
  auto it = entry.find(key);
  if (it == entry.end()) return true;
  // Only numbers written as integers pass: 2 is taken, 2.0 and 2.5 are refused.
  if (!it->is_number_integer() || it->get<long long>() < least) {
    error = where + "." + key + " must be a whole number of at least " + std::to_string(least);
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadEntry(const json& entry, PowerupTuning& t, std::string& error, const std::string& where) {
  if (!entry.is_object()) {
    error = where + " must be an object";
    return false;
  }
  // The chain stops at the first bad field, so the error names that one. Fields read before it are
  // already stored in t, which is harmless because Parse passes in a table of its own.
  if (!ReadFlag(entry, "invincible", t.invincible, error, where) ||
      !ReadFlag(entry, "invulnerable", t.invulnerable, error, where) ||
      !ReadFlag(entry, "slowEnemies", t.slowEnemies, error, where) ||
      !ReadFlag(entry, "scareEnemies", t.scareEnemies, error, where) ||
      !ReadFlag(entry, "stopEnemies", t.stopEnemies, error, where) ||
      !ReadFlag(entry, "undetectable", t.undetectable, error, where) ||
      !ReadNumber(entry, "yOffset", 0.0f, false, t.yOffset, error, where) ||
      !ReadCount(entry, "playerAttachmentPrewarm", 0, t.playerAttachmentPrewarm, error, where) ||
      !ReadCount(entry, "enemyAttachmentPrewarm", 0, t.enemyAttachmentPrewarm, error, where) ||
      !ReadCount(entry, "secondaryEnemyAttachmentPrewarm", 0, t.secondaryEnemyAttachmentPrewarm, error, where) ||
      !ReadNumber(entry, "radius", 0.0f, true, t.radius, error, where) ||
      !ReadNumber(entry, "extendedSize", 0.0f, true, t.extendedSize, error, where) ||
      !ReadCount(entry, "minEnemies", 0, t.minEnemies, error, where) ||
      !ReadCount(entry, "maxEnemies", 0, t.maxEnemies, error, where))
    return false;
  // Compared after both reads, so defaults take part: an entry with only minEnemies 6 fails
  // against the default maxEnemies of 5.
  if (t.maxEnemies < t.minEnemies) {
    error = where + ".maxEnemies must be at least minEnemies";
    return false;
  }
  return true;
}

}  // namespace

bool PowerupTuningAsset::Parse(const std::string& text, const std::string& sourceName, PowerupTuningAsset& out,
                               std::string& error) {
  // Puts the source in front of a message and returns false, so a caller can fail in one
  // statement.
  auto fail = [&](const std::string& what) {
    error = sourceName + ": " + what;
    return false;
  };
  // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
  auto list = root.find("powerups");
  if (list == root.end() || !list->is_object()) return fail("powerups is missing or not an object");
  // Unknown names are refused before any entry is read, so a misspelt one is reported itself and
  // not as a missing power-up.
  for (const auto& [name, entry] : list->items())
    if (!FindPowerupKindByName(name))
      return fail("powerups." + name + " is not a power-up (see play/powerups/PowerupKinds.h)");

  // The timer's blinking is the same for every power-up.
  PowerupTuning shared;
  std::string what;
  auto timer = root.find("timer");
  if (timer != root.end() && !timer->is_object()) return fail("timer must be an object");
  if (timer != root.end() && (!ReadNumber(*timer, "flashOffset", 0.0f, false, shared.flashOffset, what, "timer") ||
                              !ReadNumber(*timer, "flashPeriod", 0.0f, true, shared.flashPeriod, what, "timer")))
    return fail(what);

  PowerupTuningAsset asset;
  // Every row starts from the shared blink values, which ReadEntry leaves alone.
  for (PowerupTuning& tuning : asset.tuning) tuning = shared;
  for (const PowerupKindRow& row : kPowerupKinds) {
    const std::string where = "powerups." + std::string(row.name);
    auto entry = list->find(std::string(row.name));
    // Each row needs an entry, but an empty object is enough and keeps the defaults.
    if (entry == list->end()) return fail(where + " is missing");
    if (!ReadEntry(*entry, asset.tuning[static_cast<std::size_t>(row.kind)], what, where)) return fail(what);
  }
  // Reached only when everything passed, so the caller never gets a half-read table.
  out = asset;
  return true;
}

bool PowerupTuningAsset::LoadFile(const std::string& path, PowerupTuningAsset& out, std::string& error) {
  std::string text;
  if (!ReadAssetText(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  return Parse(text, path, out, error);
}
