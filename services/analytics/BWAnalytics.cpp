/*
 * Spreads analytics events over a list of modules held in one static HubState. Init reads the JSON
 * asset, creates the session object and then the modules it names; a missing or broken asset is
 * logged and leaves the hub running with no modules. A plain event goes to each module in turn.
 * Tutorial and ad events are first built in a shared scratch map, then sent through Standard,
 * which passes them to the modules and after that to the engine's analytics service.
 */
#include "services/analytics/BWAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Resources.h"
#include "foundation/BWLog.h"
#include "foundation/BWPlayerPrefs.h"
#include "services/analytics/BWAnalyticsSession.h"
#include "services/analytics/EngineAnalyticsModule.h"
#include "services/analytics/StandardEventNames.h"

namespace Brindlewick {
namespace {

struct HubState {
  bool debugMode = false;
  engine::Handle<BWAnalyticsSession> session;
  std::vector<std::unique_ptr<BWAnalyticsModule>> modules;
  // Each standard call clears and refills this one map, so a module must not make another standard
  // call while handling one: that would wipe the values still being passed on.
  engine::AnalyticsDetails scratch;  // reused by the standard calls: no allocation once warm
};

HubState& S() {
  static HubState state;
  return state;
}

// Turns a name from the asset into a module by exact match, or null when it is unknown. A new
// module type needs a line here before the asset can name it.
std::unique_ptr<BWAnalyticsModule> MakeModule(std::string_view name) {
  if (name == "EngineAnalyticsModule") return std::make_unique<EngineAnalyticsModule>();
  return nullptr;
}

// Null details give the name alone; otherwise each value follows on its own line as "[key] value".
void LogEvent(std::string_view name, const engine::AnalyticsDetails* details) {
  std::string line = "Event: " + std::string(name);
  if (details) {
    line += "\n";
    for (const auto& e : *details) line += "[" + e.key + "] " + engine::AnalyticsDetails::ValueText(e) + "\n";
  }
  BWLog::Log(line);
}

}  // namespace

bool BWAnalytics::DebugMode() { return S().debugMode; }
void BWAnalytics::SetDebugMode(bool on) { S().debugMode = on; }
BWAnalyticsSession* BWAnalytics::Session() { return S().session.Get(); }
const std::vector<std::unique_ptr<BWAnalyticsModule>>& BWAnalytics::Modules() { return S().modules; }

void BWAnalytics::Init() {
  HubState& s = S();
  // The handle gives null once the session object is gone, which lets a later Init load everything
  // again.
  if (Session()) return;
  // A session torn down with its engine (quit, a test's end) leaves modules behind.
  s.modules.clear();
  // The session keeps its counts in this store, so it must be ready before the session is created.
  BWPlayerPrefs::Init();

  std::string sessionName;
  std::vector<std::string> moduleNames;
  if (std::optional<std::string> text = engine::Resources::ReadText(AssetPath)) {
    // With exceptions turned off, broken JSON gives a discarded value. That is not an object, so
    // it ends in the same error branch as valid JSON of another kind.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object()) {
      if (doc.contains("session") && doc["session"].is_string()) sessionName = doc["session"].get<std::string>();
      if (doc.contains("modules") && doc["modules"].is_array()) {
        for (const auto& m : doc["modules"]) {
          // A bad entry is logged and skipped; the names around it still load.
          if (m.is_string()) moduleNames.push_back(m.get<std::string>());
          else BWLog::LogError(std::string(AssetPath) + ": every entry of \"modules\" must be a module name");
        }
      }
    } else {
      BWLog::LogError(std::string(AssetPath) + " is not a JSON object: no analytics modules loaded");
    }
  } else {
    BWLog::LogError(std::string("There is no ") + AssetPath + ": no analytics modules loaded");
  }

  // Only this one name is known. With any other, or none, Session() stays null, the modules still
  // load, and the next Init does not return early.
  if (sessionName == "BWAnalyticsSession") {
    engine::SceneObject& object = engine::SceneObject::Create("BWAnalyticsSession");
    s.session = engine::Handle<BWAnalyticsSession>(&object.AddComponent<BWAnalyticsSession>());
  } else {
    BWLog::LogError("No session manager available");
  }
  // Modules come after the session, so their InitSession runs when Session() is already set, and
  // they are kept in the order of the asset.
  for (const std::string& name : moduleNames) {
    std::unique_ptr<BWAnalyticsModule> module = MakeModule(name);
    if (!module) {
      BWLog::LogError(std::string(AssetPath) + " names an unknown analytics module \"" + name + "\"");
      continue;
    }
    AddModule(std::move(module));
  }
  BWLog::Log("BWAnalytics loaded. " + std::to_string(s.modules.size()) + " modules loaded", "green");
}

void BWAnalytics::AddModule(std::unique_ptr<BWAnalyticsModule> module) {
  if (!module) return;
  // Runs before the module joins the list, so events reported from inside InitSession do not reach
  // the module itself.
  module->InitSession();
  S().modules.push_back(std::move(module));
}

void BWAnalytics::ReportEvent(std::string_view eventKey) {
  if (S().debugMode) LogEvent(eventKey, nullptr);
  for (auto& module : S().modules) module->ReportEvent(eventKey);
}

void BWAnalytics::ReportEvent(std::string_view eventKey, const engine::AnalyticsDetails* eventDetails) {
  // Modules take the values by reference, so a null map has to go through the form without values.
  if (!eventDetails) return ReportEvent(eventKey);
  if (S().debugMode) LogEvent(eventKey, eventDetails);
  for (auto& module : S().modules) module->ReportEvent(eventKey, *eventDetails);
}

// Sends one event by two routes, the modules first and then the service. Both get the caller's map
// itself, not a copy made here.
void BWAnalytics::Standard(std::string_view name, engine::AnalyticsDetails& details) {
  ReportEvent(name, &details);  // modules see it; the engine module drops it as standard
  engine::AnalyticsService::Instance().StandardEvent(name, details);
}

void BWAnalytics::TutorialStart(std::string_view tutorialId, const engine::AnalyticsDetails* extraDetails) {
  engine::AnalyticsDetails& d = S().scratch;
  // The map still holds the values of the previous standard event, so it is emptied before the
  // first Set.
  d.Clear();
  d.Set(StandardEventNames::Parameters::TUTORIAL_ID, tutorialId);
  if (extraDetails) d.AddCollection(*extraDetails);
  Standard(StandardEventNames::TUTORIAL_START, d);
}

void BWAnalytics::TutorialStep(std::string_view tutorialId, int step, const engine::AnalyticsDetails* extraDetails) {
  engine::AnalyticsDetails& d = S().scratch;
  d.Clear();
  d.Set(StandardEventNames::Parameters::TUTORIAL_ID, tutorialId);
  d.Set(StandardEventNames::Parameters::STEP_INDEX, step);
  // Extra values are added after the id and the step, and only when the caller gave some.
  if (extraDetails) d.AddCollection(*extraDetails);
  Standard(StandardEventNames::TUTORIAL_STEP, d);
}

void BWAnalytics::TutorialComplete(std::string_view tutorialId, const engine::AnalyticsDetails* extraDetails) {
  engine::AnalyticsDetails& d = S().scratch;
  d.Clear();
  d.Set(StandardEventNames::Parameters::TUTORIAL_ID, tutorialId);
  if (extraDetails) d.AddCollection(*extraDetails);
  Standard(StandardEventNames::TUTORIAL_COMPLETE, d);
}

// Takes no extra values: the event carries just the placement and the network's name. The ad
// service calls it once a network has accepted the show.
void BWAnalytics::AdStart(std::string_view placementID, std::string_view provider) {
  engine::AnalyticsDetails& d = S().scratch;
  d.Clear();
  d.Set(StandardEventNames::Parameters::PLACEMENT_ID, placementID);
  d.Set(StandardEventNames::Parameters::NETWORK, provider);
  Standard(StandardEventNames::AD_START, d);
}

// Builds the same two values as AdStart, so a start and its completion can be matched by placement
// and network. Aborted and failed ads do not come here.
void BWAnalytics::AdComplete(std::string_view placementID, std::string_view provider) {
  engine::AnalyticsDetails& d = S().scratch;
  d.Clear();
  d.Set(StandardEventNames::Parameters::PLACEMENT_ID, placementID);
  d.Set(StandardEventNames::Parameters::NETWORK, provider);
  Standard(StandardEventNames::AD_COMPLETE, d);
}

}  // namespace Brindlewick
