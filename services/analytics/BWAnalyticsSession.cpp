#include "services/analytics/BWAnalyticsSession.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/platform/AnalyticsService.h"
#include "foundation/BWLog.h"
#include "services/analytics/BWAnalytics.h"

namespace Brindlewick {
namespace {

using namespace std::chrono;

/// The local calendar day of an instant.
sys_days LocalDay(engine::WallClock::TimePoint at) { return floor<days>(at + engine::WallClock::LocalOffset(at)); }

/// Seconds from `from` to now; a clock set back in between gives 0.
double SecondsSince(engine::WallClock::TimePoint from) {
  return std::max(0.0, duration<double>(engine::WallClock::Now() - from).count());
}

}  // namespace

void BWAnalyticsSession::Awake() {
  engine::SceneObject::DontDestroyOnLoad(GetSceneObject());
  Load();
}

void BWAnalyticsSession::Start() { GameStart(); }

void BWAnalyticsSession::Load() {
  if (loaded) return;
  loaded = true;
  const DateTime now = Now();
  installDate = std::make_unique<ObservablePrefDateTime>(InstallDateKey, now);
  installDate->Save();  // the first launch's time sticks
  sessionCount = std::make_unique<ObservablePrefInt>(SessionCountKey, 1);

  const std::string current = BWPlayerPrefs::GetString(engine::AnalyticsService::SessionIdKey,
                                                       engine::AnalyticsService::Instance().SessionId());
  previousSessionId = std::make_unique<ObservablePrefString>(PreviousSessionIdKey, current);
  if (previousSessionId->Value() != current) IncrementSessionCount();
  // Counted once: a later GameStart in this service session finds the same id.
  previousSessionId->SetValue(current);
  previousSessionId->Save();  // unchanged values are not written by themselves

  lastSessionDate = std::make_unique<ObservablePrefDateTime>(LastSessionDateKey, MinDateTime());
  daysPlayed = std::make_unique<ObservablePrefInt>(DaysPlayedKey, 1);
  const DateTime last = lastSessionDate->Value();
  const auto wallNow = engine::WallClock::Now();
  if (last != MinDateTime() && LocalDay(time_point_cast<engine::WallClock::Duration>(last)) < LocalDay(wallNow))
    IncrementDaysPlayed();
  lastSessionDate->SetValue(now);
  lastSessionDate->Save();
}

void BWAnalyticsSession::IncrementSessionCount() {
  sessionCount->SetValue(sessionCount->Value() + 1);
  if (BWAnalytics::DebugMode()) BWLog::Log("New session: " + std::to_string(sessionCount->Value()));
}

void BWAnalyticsSession::IncrementDaysPlayed() {
  daysPlayed->SetValue(daysPlayed->Value() + 1);
  if (BWAnalytics::DebugMode()) BWLog::Log("Incremented days played: " + std::to_string(daysPlayed->Value()));
}

void BWAnalyticsSession::CountServiceSession() {
  if (!previousSessionId) return;
  const std::string& current = engine::AnalyticsService::Instance().SessionId();
  if (previousSessionId->Value() == current) return;
  IncrementSessionCount();
  previousSessionId->SetValue(current);
}

void BWAnalyticsSession::GameStart() {
  if (gameStarted) return;
  // Back after a long time away: the service has begun a new session, and it counts.
  CountServiceSession();
  gameStarted = true;
  gameStartTime = engine::WallClock::Now();
}

void BWAnalyticsSession::GameEnd() {
  if (previousSessionId) {
    previousSessionId->SetValue(engine::AnalyticsService::Instance().SessionId());
    previousSessionId->Save();
  }
  gameStarted = false;
}

void BWAnalyticsSession::LevelStart() { levelStartTime = engine::WallClock::Now(); }

void BWAnalyticsSession::LevelEnd() { ++levelsPlayed; }

void BWAnalyticsSession::AppendLevelEndDetails(engine::AnalyticsDetails* details) {
  if (!details) return;
  details->Set("level_time", static_cast<float>(SecondsSince(levelStartTime)));
}

void BWAnalyticsSession::AppendGameOverDetails(engine::AnalyticsDetails* details) {
  if (!details) return;
  details->Set("session_time", static_cast<float>(SecondsSince(gameStartTime) / 60.0));
  details->Set("levels_played", levelsPlayed);
}

void BWAnalyticsSession::OnApplicationPause(bool paused) {
  // The service must hear of it first, whichever component the engine tells first:
  // coming back is when it may begin a new session (it ignores the second telling).
  engine::AnalyticsService::Instance().OnApplicationPause(paused);
  if (paused) GameEnd();
  else GameStart();
}

void BWAnalyticsSession::OnDestroy() {
  if (gameStarted) GameEnd();  // quitting
}

}  // namespace Brindlewick
