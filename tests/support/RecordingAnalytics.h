/*
 * Lets a test check what the game reports to analytics. Creating a RecordingAnalytics swaps a
 * recording service into the process-wide slot, and custom and standard events then both pass
 * through Record into one list in order of arrival. Tests read that list directly or by name
 * through the guard. Scopes should not be nested, because the end of any of them brings back the
 * default service, not the one before.
 */
#pragma once
// An analytics service that keeps every event it is handed, in place of the file one
// for as long as it lives.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AnalyticsService.h"

namespace testsupport {

struct RecordedEvent {
  std::string name;
  bool standard = false;
  // Tells an event sent without details from one sent with an empty set; `details` is empty in
  // both cases.
  bool hadDetails = false;
  engine::AnalyticsDetails details;
};

class RecordingAnalyticsService : public engine::AnalyticsService {
 public:
  void CustomEvent(std::string_view name, const engine::AnalyticsDetails* details) override {
    Record(name, false, details);
  }
  void StandardEvent(std::string_view name, const engine::AnalyticsDetails& details) override {
    Record(name, true, &details);
  }
  const std::string& SessionId() const override { return sessionId; }
  void SetDebug(bool) override {}
  void OnApplicationPause(bool) override {}

  /// Events named `name`.
  std::vector<const RecordedEvent*> Named(const std::string& name) const {
    // The pointers lead into `events`, so they hold only until the next event is recorded, which
    // may move the vector's storage.
    std::vector<const RecordedEvent*> out;
    for (const RecordedEvent& e : events)
      if (e.name == name) out.push_back(&e);
    return out;
  }

  std::vector<RecordedEvent> events;
  std::string sessionId = "test-session-1";

 private:
  void Record(std::string_view name, bool standard, const engine::AnalyticsDetails* details) {
    RecordedEvent e;
    e.name = name;
    e.standard = standard;
    e.hadDetails = details != nullptr;
    // The details are copied, so the record does not depend on the caller's object after the call.
    if (details) e.details.AddCollection(*details);
    events.push_back(std::move(e));
  }
};

/// Installs a recording service for the scope; the default comes back afterwards.
class RecordingAnalytics {
 public:
  RecordingAnalytics() {
    auto service = std::make_unique<RecordingAnalyticsService>();
    recorder_ = service.get();
    engine::AnalyticsService::Use(std::move(service));
  }
  ~RecordingAnalytics() { engine::AnalyticsService::Use(nullptr); }
  RecordingAnalytics(const RecordingAnalytics&) = delete;
  RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;
  RecordingAnalyticsService* operator->() { return recorder_; }
  RecordingAnalyticsService& Service() { return *recorder_; }

 private:
  // Not owned: the service slot owns the object, so this is valid only while the recorder stays
  // installed.
  RecordingAnalyticsService* recorder_;
};

}  // namespace testsupport
