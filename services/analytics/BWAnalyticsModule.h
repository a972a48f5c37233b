#pragma once
// BWAnalyticsModule: one destination of the game's analytics events. The hub hands
// every event to each module in load order.
#include <string_view>

#include "engine/platform/AnalyticsDetails.h"

namespace Brindlewick {

class BWAnalyticsModule {
 public:
  virtual ~BWAnalyticsModule() = default;
  /// Called once when the hub loads the module.
  virtual void InitSession() = 0;
  /// An event with no values.
  virtual void ReportEvent(std::string_view eventName) = 0;
  /// An event with its values (never null: the hub passes a null map as the form above).
  virtual void ReportEvent(std::string_view eventName, const engine::AnalyticsDetails& eventDetails) = 0;
};

}  // namespace Brindlewick
