#pragma once
// BWAnalytics: the hub every analytics event goes through. It forwards each event (a
// name and its named values) to the loaded modules in order; tutorial and ad events also
// go to the analytics service as its standard events.
//
// Init (before the first scene) loads the asset "Analytics/Analytics.json":
//   { "session": "BWAnalyticsSession", "modules": ["EngineAnalyticsModule"] }
// "session" names the session bookkeeping to create; "modules" the destinations.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/platform/AnalyticsDetails.h"
#include "services/analytics/BWAnalyticsModule.h"

namespace Brindlewick {

class BWAnalyticsSession;

class BWAnalytics {
 public:
  static constexpr const char* AssetPath = "Analytics/Analytics.json";

  /// Every reported event also goes to the log.
  static bool DebugMode();
  static void SetDebugMode(bool on);
  /// The session bookkeeping; null until Init has made it (and after its object is gone).
  static BWAnalyticsSession* Session();
  /// The loaded modules, in load order.
  static const std::vector<std::unique_ptr<BWAnalyticsModule>>& Modules();

  /// Start-up: the preference store, the session object (persistent) and the modules.
  /// Does nothing while a session exists.
  static void Init();
  /// Adds a module after Init (tests listen this way) and runs its InitSession.
  static void AddModule(std::unique_ptr<BWAnalyticsModule> module);

  /// The name alone, to every module in order.
  static void ReportEvent(std::string_view eventKey);
  /// The name and values to every module in order; null values: as the form above.
  static void ReportEvent(std::string_view eventKey, const engine::AnalyticsDetails* eventDetails);

  /// "tutorial_start" with "tutorial_id", then `extraDetails`; also the service's standard event.
  static void TutorialStart(std::string_view tutorialId, const engine::AnalyticsDetails* extraDetails = nullptr);
  /// "tutorial_step" with "tutorial_id", "step_index", then `extraDetails`; also standard.
  static void TutorialStep(std::string_view tutorialId, int step,
                           const engine::AnalyticsDetails* extraDetails = nullptr);
  /// "tutorial_complete" with "tutorial_id", then `extraDetails`; also standard.
  static void TutorialComplete(std::string_view tutorialId, const engine::AnalyticsDetails* extraDetails = nullptr);
  /// "ad_start" / "ad_complete" with "placement_id" and "network"; also standard.
  static void AdStart(std::string_view placementID, std::string_view provider);
  static void AdComplete(std::string_view placementID, std::string_view provider);

 private:
  static void Standard(std::string_view name, engine::AnalyticsDetails& details);
};

}  // namespace Brindlewick
