/*
 * Forwards an event to the engine's analytics service unless its name is a standard one, in which
 * case it is dropped without a log line. The two overloads differ in the details pointer, which is
 * null when the event has none.
 */
#include "services/analytics/EngineAnalyticsModule.h"

#include "engine/platform/AnalyticsService.h"
#include "services/analytics/StandardEventNames.h"

namespace Brindlewick {

void EngineAnalyticsModule::ReportEvent(std::string_view eventName) {
  if (StandardEventNames::IsStandardEvent(eventName)) return;
  engine::AnalyticsService::Instance().CustomEvent(eventName, nullptr);
}

void EngineAnalyticsModule::ReportEvent(std::string_view eventName, const engine::AnalyticsDetails& eventDetails) {
  if (StandardEventNames::IsStandardEvent(eventName)) return;
  engine::AnalyticsService::Instance().CustomEvent(eventName, &eventDetails);
}

}  // namespace Brindlewick
