#pragma once
// AnalyticsService: where the game's analytics events go. The default writes them as
// JSON Lines in the data directory (AnalyticsFileWriter); tests put a recording
// service of their own in its place.
//
// The service keeps a session id of its own: a new one at every launch and when the
// application comes back after 30 minutes or more in the background. The current id
// is kept in the preference store under SessionIdKey, where the game's session
// bookkeeping reads it. Event times come from the wall clock (simulated in
// deterministic runs).
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/WallClock.h"
#include "engine/platform/AnalyticsDetails.h"

namespace engine {

class AnalyticsService {
 public:
  /// Preference key of the service's current session id.
  static constexpr const char* SessionIdKey = "BW_AnalyticsService_sessionid";
  /// Back from the background after at least this long: a new session.
  static constexpr std::chrono::minutes NewSessionAfter{30};

  virtual ~AnalyticsService() = default;

  /// The service in use; the file service in the data directory unless another was set.
  static AnalyticsService& Instance();
  /// Puts `service` in place of the current one (null: the default again, made on next use).
  static void Use(std::unique_ptr<AnalyticsService> service);
  /// Writes what is waiting and drops the service (quit).
  static void Shutdown();

  /// A custom event, with its values (null: none).
  virtual void CustomEvent(std::string_view name, const AnalyticsDetails* details) = 0;
  /// One of the service's standard events (tutorial start/step/complete, ad start/complete).
  virtual void StandardEvent(std::string_view name, const AnalyticsDetails& details) = 0;
  /// The current session id.
  virtual const std::string& SessionId() const = 0;
  /// Debug flag: every event is also logged.
  virtual void SetDebug(bool on) = 0;
  /// The application went to (true) or came back from (false) the background.
  virtual void OnApplicationPause(bool paused) = 0;
};

/// The default service: events as JSON Lines files under <data dir>/analytics.
class FileAnalyticsService : public AnalyticsService {
 public:
  explicit FileAnalyticsService(const std::string& dataDirectory);
  ~FileAnalyticsService() override;

  void CustomEvent(std::string_view name, const AnalyticsDetails* details) override;
  void StandardEvent(std::string_view name, const AnalyticsDetails& details) override;
  const std::string& SessionId() const override { return sessionId_; }
  void SetDebug(bool on) override { debug_ = on; }
  void OnApplicationPause(bool paused) override;

  /// Waits for every event so far to be on the disk (tests, quit).
  void Flush();
  const class AnalyticsFileWriter& Writer() const { return *writer_; }

 private:
  void Report(std::string_view name, bool standard, const AnalyticsDetails* details);
  void NewSession();
  void StoreSessionId();

  std::unique_ptr<class AnalyticsFileWriter> writer_;
  std::string sessionId_;
  bool debug_ = false;
  bool paused_ = false;
  WallClock::TimePoint pausedAt_{};
  std::uint64_t sessionsMade_ = 0;
  bool droppedLogged_ = false;
  bool idStored_ = false;
};

}  // namespace engine
