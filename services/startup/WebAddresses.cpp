/*
 * Reads the link addresses from a JSON asset on the first Get and serves that copy until Reload.
 * Each address must pass the engine's URL check on its own, so one bad entry leaves the others
 * usable.
 */
#include "services/startup/WebAddresses.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "foundation/BWLog.h"

namespace {

constexpr const char* AssetPath = "settings/WebAddresses.json";
std::unique_ptr<WebAddresses> g_addresses;

WebAddresses Read() {
  WebAddresses out;
  std::optional<std::string> text = engine::Resources::ReadText(AssetPath);
  if (!text) {
    Brindlewick::BWLog::LogError(std::string("There is no ") + AssetPath + ": links open nothing");
    return out;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  // A failed parse isn't an object either, so this one test covers both broken text and, say, an
  // array.
  if (!doc.is_object()) {
    Brindlewick::BWLog::LogError(std::string(AssetPath) + " is not a JSON object: links open nothing");
    return out;
  }
  const std::pair<const char*, std::string WebAddresses::*> fields[] = {
      {"privacyPolicy", &WebAddresses::privacyPolicy},
      {"termsOfService", &WebAddresses::termsOfService},
      {"customerSupport", &WebAddresses::customerSupport},
      {"customerSupportJapanese", &WebAddresses::customerSupportJapanese}};
  for (const auto& [key, field] : fields) {
    if (!doc.contains(key)) continue;
    const std::string value = doc[key].is_string() ? doc[key].get<std::string>() : std::string();
    if (!engine::Application::IsOpenableUrl(value)) {
      Brindlewick::BWLog::LogError(std::string(AssetPath) + ": \"" + key + "\" must be an http or https address");
      continue;
    }
    out.*field = value;
  }
  return out;
}

}  // namespace

const WebAddresses& WebAddresses::Get() {
  // A failed read is cached too: its error is logged once, and the addresses stay empty until
  // Reload.
  if (!g_addresses) g_addresses = std::make_unique<WebAddresses>(Read());
  return *g_addresses;
}

// References handed out by Get end here; fetch them again afterwards.
void WebAddresses::Reload() { g_addresses.reset(); }
