/*
 * Reads the tuning asset at the first Get and keeps the result until Reload. Read starts from the
 * struct's defaults and overwrites a value only once it has passed its checks, so one bad number
 * does not cost the others. The text scales are the exception: they are accepted or refused as a
 * set.
 */
#include "services/accessibility/AccessibilityTuning.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/platform/Resources.h"
#include "foundation/BWLog.h"

namespace {

constexpr const char* AssetPath = "settings/Accessibility.json";
std::unique_ptr<AccessibilityTuning> g_tuning;

void Warn(const std::string& what) {
  Brindlewick::BWLog::LogWarning(std::string(AssetPath) + ": " + what + "; the default is used");
}

// A number within [low, high] under `key`, or the default already in `out`.
void ReadNumber(const nlohmann::json& doc, const char* key, float low, float high, float& out) {
  if (!doc.contains(key)) return Warn(std::string("no \"") + key + "\"");
  if (!doc[key].is_number()) return Warn(std::string("\"") + key + "\" is not a number");
  const float value = doc[key].get<float>();
  // The negated form refuses NaN as well, since any comparison with it is false. A holdDeadZone of
  // 0.95 is above 0.9, so 0.35 stays.
  if (!(value >= low && value <= high))
    return Warn(std::string("\"") + key + "\" is " + std::to_string(value) + ", outside " + std::to_string(low) +
                ".." + std::to_string(high));
  out = value;
}

AccessibilityTuning Read() {
  AccessibilityTuning out;
  const std::optional<std::string> text = engine::Resources::ReadText(AssetPath);
  if (!text) {
    Warn("the file is missing");
    return out;
  }
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  // Also catches malformed text, which the parser returns as a discarded value because exceptions
  // are off.
  if (!doc.is_object()) {
    Warn("not a JSON object");
    return out;
  }
  ReadNumber(doc, "holdDelaySeconds", 0.0f, 2.0f, out.holdDelaySeconds);
  ReadNumber(doc, "holdDeadZone", 0.0f, 0.9f, out.holdDeadZone);
  const auto scales = doc.find("textScales");
  if (scales == doc.end() || !scales->is_array() || scales->size() != out.textScales.size()) {
    Warn("\"textScales\" must list three numbers");
    return out;
  }
  // Collected apart from `out` so that a bad entry cannot leave a mix of file values and defaults.
  // For [1, 1.4, 1.2] the third number must be at least 1.4, so the list is refused and 1, 1.25,
  // 1.5 remain.
  std::array<float, 3> read{};
  for (std::size_t i = 0; i < read.size(); ++i) {
    const auto& v = (*scales)[i];
    // normal first, each size at least as large as the one before, at most twice as large
    const float low = i == 0 ? 1.0f : read[i - 1];
    if (!v.is_number() || !(v.get<float>() >= low && v.get<float>() <= 2.0f)) {
      Warn("\"textScales\" must grow from 1 to at most 2");
      return out;
    }
    read[i] = v.get<float>();
  }
  out.textScales = read;
  return out;
}

}  // namespace

const AccessibilityTuning& AccessibilityTuning::Get() {
  if (!g_tuning) g_tuning = std::make_unique<AccessibilityTuning>(Read());
  return *g_tuning;
}

// Destroys the current tuning, so a reference obtained from Get must not be kept across this call.
void AccessibilityTuning::Reload() { g_tuning.reset(); }
