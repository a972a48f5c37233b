/*
 * Turns the gacha tuning text into a settings struct that starts out holding the built-in values.
 * The default load builds the asset path, the load reads the text, and the parser overwrites one
 * field at a time after checking it. A bad field is logged and skipped, so the result can mix file
 * values with built-in ones.
 */
#include "progression/GachaSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "foundation/AssetFolder.h"
#include "foundation/BWLog.h"

namespace {

using nlohmann::json;

// A tuned value is {"value": number, "reason": text}; a bare number is accepted too.
bool ReadValue(const json& doc, const std::string& key, const std::string& origin, float& out) {
  // `out` is written only on success, so a caller's earlier value survives a missing key or an
  // unusable number.
  auto it = doc.find(key);
  if (it == doc.end()) {
    Brindlewick::BWLog::LogError("Gacha settings " + origin + ": missing \"" + key + "\"");
    return false;
  }
  const json* number = &*it;
  if (it->is_object()) {
    auto value = it->find("value");
    if (value == it->end()) {
      Brindlewick::BWLog::LogError("Gacha settings " + origin + ": \"" + key + "\" has no \"value\"");
      return false;
    }
    number = &*value;
  }
  std::string error;
  // The wide limits are the same for every key; narrower rules such as [0, 1] are applied by the
  // caller.
  const std::optional<float> value = engine::ReadJsonNumber<float>(*number, -1e9f, 1e9f, error);
  if (!value) {
    Brindlewick::BWLog::LogError("Gacha settings " + origin + ": \"" + key + "\" " + error);
    return false;
  }
  out = *value;
  return true;
}

}  // namespace

// The order matters: the name at index i is the JSON key for `weights[i]`, so "Count" fills slot
// 2. Reordering the names moves tuned values to other slots.
const std::array<const char*, GachaSettings::ParameterCount>& GachaSettings::ParameterNames() {
  static const std::array<const char*, ParameterCount> names = {"Low Level", "Completion", "Count",
                                                                "Active",    "Passive",    "First 4"};
  return names;
}

bool GachaSettings::Parse(const std::string& text, const std::string& origin, GachaSettings& out) {
  // With exceptions switched off, malformed text yields a discarded value, which the next check
  // turns into a logged failure.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Brindlewick::BWLog::LogError("Gacha settings " + origin + ": not a JSON object; using the built-in values");
    return false;
  }
  // Errors are collected rather than returned at once, so one pass reports every bad field and
  // still takes the good ones. With "Count" at -1, slot 2 keeps its previous weight, the other
  // valid weights are stored and the result is false.
  bool ok = true;
  auto weights = doc.find("weights");
  if (weights == doc.end() || !weights->is_object()) {
    Brindlewick::BWLog::LogError("Gacha settings " + origin + ": missing object \"weights\"");
    ok = false;
  } else {
    for (int i = 0; i < ParameterCount; ++i) {
      float weight = out.weights[i];
      const std::string name = ParameterNames()[i];
      if (!ReadValue(*weights, name, origin, weight)) {
        ok = false;
      } else if (weight < 0.0f) {
        Brindlewick::BWLog::LogError("Gacha settings " + origin + ": weight \"" + name + "\" is negative");
        ok = false;
      } else {
        out.weights[i] = weight;
      }
    }
  }
  // Shared by the three reads below; it is used only after a read succeeds, so no field picks up
  // the previous one's number.
  float value = 0.0f;
  if (ReadValue(doc, "highestPriorityChance", origin, value)) {
    if (value > 0.0f) {
      out.highestPriorityChance = value;
    } else {
      Brindlewick::BWLog::LogError("Gacha settings " + origin + ": \"highestPriorityChance\" must be above 0");
      ok = false;
    }
  } else {
    ok = false;
  }
  if (ReadValue(doc, "linearPoint", origin, value)) {
    if (value >= 0.0f && value <= 1.0f) {
      out.linearPoint = value;
    } else {
      Brindlewick::BWLog::LogError("Gacha settings " + origin + ": \"linearPoint\" must lie in [0, 1]");
      ok = false;
    }
  } else {
    ok = false;
  }
  if (ReadValue(doc, "duplicateRerollDecrement", origin, value)) {
    if (value >= 0.0f) {
      out.duplicateRerollDecrement = value;
    } else {
      Brindlewick::BWLog::LogError("Gacha settings " + origin + ": \"duplicateRerollDecrement\" must not be negative");
      ok = false;
    }
  } else {
    ok = false;
  }
  return ok;
}

GachaSettings GachaSettings::Load(const std::string& path) {
  GachaSettings settings;
  std::string text;
  if (!ReadAssetText(path, text)) {
    Brindlewick::BWLog::LogError("Gacha settings " + path + ": cannot be read; using the built-in values");
    return settings;
  }
  // The result can be ignored because rejected fields still hold the built-in values.
  Parse(text, path, settings);
  return settings;
}

GachaSettings GachaSettings::LoadDefault() { return Load(AssetFolder("Gacha") + "/GachaSettings.json"); }
