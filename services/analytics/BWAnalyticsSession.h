#pragma once
// BWAnalyticsSession: the player-lifetime facts analytics events carry (session number,
// days played, install date), kept in the preference store, and the timing of the
// current foreground period and level.
//
// Sessions: the analytics service starts a new session at every launch and after 30
// minutes or more in the background. Going to the background and quitting store the
// service's session id; a later start that finds another id counts one more session.
// Days: the first launch of each new local calendar day counts one more day (a clock
// set back counts none).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/WallClock.h"
#include "engine/platform/AnalyticsDetails.h"
#include "foundation/ObservablePrefDateTime.h"
#include "foundation/ObservablePrefInt.h"
#include "foundation/ObservablePrefString.h"

namespace Brindlewick {

class BWAnalyticsSession : public engine::Component {
 public:
  static constexpr const char* InstallDateKey = "BW_Analytics_installDate";
  static constexpr const char* SessionCountKey = "BW_Analytics_sessionCount";
  static constexpr const char* PreviousSessionIdKey = "BW_Analytics_previous_sessionid";
  static constexpr const char* LastSessionDateKey = "BW_Analytics_lastSessionDate";
  static constexpr const char* DaysPlayedKey = "BW_Analytics_daysPlayedPref";

  /// Loads the persisted facts and counts a new session or day (once per launch).
  virtual void Load();
  /// A level (run) begins now.
  virtual void LevelStart();
  /// A level ended: one more played.
  virtual void LevelEnd();
  /// Sets "level_time": seconds since the level began. Nothing for a null map.
  virtual void AppendLevelEndDetails(engine::AnalyticsDetails* details);
  /// Sets "session_time" (minutes of this foreground period) and "levels_played". Nothing for null.
  virtual void AppendGameOverDetails(engine::AnalyticsDetails* details);
  /// A foreground period begins now, unless one is running.
  virtual void GameStart();
  /// Stores the service's session id and ends the foreground period.
  virtual void GameEnd();

  int DaysPlayed() const { return daysPlayed ? daysPlayed->Value() : 1; }
  int SessionCount() const { return sessionCount ? sessionCount->Value() : 1; }
  void IncrementSessionCount();
  void IncrementDaysPlayed();
  bool IsGameStarted() const { return gameStarted; }
  int LevelsPlayed() const { return levelsPlayed; }
  DateTime InstallDate() const { return installDate ? installDate->Value() : DateTime{}; }

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  /// The service started another session since the id was last stored.
  void CountServiceSession();

  bool gameStarted = false;
  engine::WallClock::TimePoint gameStartTime{};
  int levelsPlayed = 0;
  std::unique_ptr<ObservablePrefDateTime> installDate;
  std::unique_ptr<ObservablePrefInt> sessionCount;
  std::unique_ptr<ObservablePrefString> previousSessionId;
  std::unique_ptr<ObservablePrefDateTime> lastSessionDate;
  std::unique_ptr<ObservablePrefInt> daysPlayed;
  engine::WallClock::TimePoint levelStartTime{};
  bool loaded = false;
};

}  // namespace Brindlewick
