/*
 * Loads the ad service's settings by laying the asset's values over the defaults in AdSettings. A
 * missing or malformed file leaves all the defaults, while a bad value inside a good file is
 * logged and costs only itself.
 */
#include "services/ads/AdSettings.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/platform/Resources.h"
#include "foundation/BWLog.h"

namespace {

constexpr const char* AssetPath = "settings/Ads.json";

// A number of seconds from 0 to a minute; anything else keeps `value` and says so.
void ReadSeconds(const nlohmann::json& object, const char* key, float& value) {
  // An absent key keeps the default without a log line.
  if (!object.contains(key)) return;
  const nlohmann::json& v = object[key];
  // The type test must come first, since converting a non-number would throw. Both ends are
  // allowed: 60 passes and 60.5 is refused.
  if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 60.0) {
    Brindlewick::BWLog::LogError(std::string(AssetPath) + ": \"" + key +
                                 "\" must be a number of seconds from 0 to 60");
    return;
  }
  value = v.get<float>();
}

}  // namespace

AdSettings AdSettings::Load() {
  AdSettings out;
  std::optional<std::string> text = engine::Resources::ReadText(AssetPath);
  if (!text) {
    Brindlewick::BWLog::LogError(std::string("There is no ") + AssetPath + ": the ad service runs on its defaults");
    return out;
  }
  // Exceptions are off, so malformed text gives a discarded value that fails the object test
  // below.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    Brindlewick::BWLog::LogError(std::string(AssetPath) +
                                 " is not a JSON object: the ad service runs on its defaults");
    return out;
  }
  if (doc.contains("enabled")) {
    if (doc["enabled"].is_boolean()) out.enabled = doc["enabled"].get<bool>();
    else Brindlewick::BWLog::LogError(std::string(AssetPath) + ": \"enabled\" must be true or false");
  }
  // ReadSeconds looks its values up by key, which needs an object, hence the type test.
  if (doc.contains("testNetwork") && doc["testNetwork"].is_object()) {
    ReadSeconds(doc["testNetwork"], "loadSeconds", out.testLoadSeconds);
    ReadSeconds(doc["testNetwork"], "adSeconds", out.testAdSeconds);
  }
  return out;
}
