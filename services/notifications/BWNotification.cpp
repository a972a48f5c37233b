/*
 * Turns JSON assets into notification objects and resolves the text each one shows. LoadAll walks
 * the asset folder and hands each file's contents to Parse, which returns a finished object, or
 * logs the reason and returns null. A bad text or id drops the notification, while a bad number of
 * seconds becomes 0 and the rest is kept. One refused asset does not stop the others from loading.
 */
#include "services/notifications/BWNotification.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Localization.h"
#include "foundation/AssetFolder.h"
#include "foundation/BWLog.h"

namespace Brindlewick {

BWNotification::BWNotification(std::string textValue, NotificationID notificationId, int firstTriggerInSeconds,
                               int intervalSeconds, bool localized)
    : text(std::move(textValue)),
      isLocalized(localized),
      id(notificationId),
      timeUntilNotification(firstTriggerInSeconds),
      timeInterval(intervalSeconds) {}

const std::string& BWNotification::Text() const { return isLocalized ? engine::Localization::Text(text) : text; }

// { "text": "Notifications/RetentionDay3", "isLocalized": true, "id": "RetentionDay3",
//   "timeUntilNotification": 259200, "resetOnLaunch": true, "timeInterval": 0 }
std::unique_ptr<BWNotification> BWNotification::Parse(const std::string& json, const std::string& source) {
  // The false turns parse exceptions off: malformed text gives a discarded value, which is not an
  // object, so it takes the same exit as a valid array or number.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_object()) {
    BWLog::LogError(source + " is not a JSON object: the notification is left out");
    return nullptr;
  }
  // Names match exactly, case included. An enum value without a row here cannot be used by an
  // asset.
  static const std::pair<const char*, NotificationID> ids[] = {{"Default", NotificationID::Default},
                                                               {"Test", NotificationID::Test},
                                                               {"FreeGift", NotificationID::FreeGift},
                                                               {"RetentionDay0", NotificationID::RetentionDay0},
                                                               {"RetentionDay3", NotificationID::RetentionDay3},
                                                               {"RetentionDay7", NotificationID::RetentionDay7}};
  auto n = std::make_unique<BWNotification>();
  if (!doc.contains("text") || !doc["text"].is_string() || doc["text"].get<std::string>().empty()) {
    BWLog::LogError(source + " needs a \"text\": the notification is left out");
    return nullptr;
  }
  n->text = doc["text"].get<std::string>();
  // A missing id becomes an empty string, which matches no row, so the asset is refused instead of
  // falling back to Default.
  const std::string idName = doc.value("id", std::string());
  bool found = false;
  for (const auto& [name, value] : ids)
    if (idName == name) {
      n->id = value;
      found = true;
    }
  if (!found) {
    BWLog::LogError(source + ": \"id\" must name a notification id (e.g. \"RetentionDay3\"), not \"" + idName +
                    "\": the notification is left out");
    return nullptr;
  }
  // An absent key quietly means 0. The range is tested as long long before narrowing to int:
  // 259200 passes, while 2147483648, -1 and 3.5 are logged and become 0.
  auto integer = [&](const char* key) -> int {
    if (!doc.contains(key)) return 0;
    if (!doc[key].is_number_integer() || doc[key].get<long long>() < 0 || doc[key].get<long long>() > 0x7fffffff) {
      BWLog::LogError(source + ": \"" + key + "\" must be a whole number of seconds; 0 is used");
      return 0;
    }
    return doc[key].get<int>();
  };
  n->isLocalized = doc.value("isLocalized", false);
  n->timeUntilNotification = integer("timeUntilNotification");
  n->resetOnLaunch = doc.value("resetOnLaunch", false);
  n->timeInterval = integer("timeInterval");
  // Only a warning: the notification is still returned.
  if (n->isLocalized && !engine::Localization::HasTerm(n->text))
    BWLog::LogWarning(source + ": the term \"" + n->text + "\" is not in the localization table");
  return n;
}

std::vector<std::unique_ptr<BWNotification>> BWNotification::LoadAll() {
  std::vector<std::unique_ptr<BWNotification>> out;
  for (const std::string& path : ListAssetFiles(AssetFolder("Notifications"), ".json")) {
    std::string text;
    if (!ReadAssetText(path, text)) {
      BWLog::LogError("Cannot read " + path);
      continue;
    }
    if (auto n = Parse(text, path)) out.push_back(std::move(n));
  }
  return out;
}

}  // namespace Brindlewick
