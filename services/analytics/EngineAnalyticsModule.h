#pragma once
// EngineAnalyticsModule: hands the game's own events to the engine's analytics service
// as custom events. Standard events are left out: they reach the service through its
// standard calls, and a second, custom copy would count them twice.
#include "services/analytics/BWAnalyticsModule.h"

namespace Brindlewick {

class EngineAnalyticsModule : public BWAnalyticsModule {
 public:
  void InitSession() override {}
  void ReportEvent(std::string_view eventName) override;
  void ReportEvent(std::string_view eventName, const engine::AnalyticsDetails& eventDetails) override;
};

}  // namespace Brindlewick
