// The analytics hub, its engine module and the session bookkeeping: what reaches the
// analytics service, as custom or standard events, and the session and day counts
// across launches on a simulated clock.
#include <gtest/gtest.h>

#include <memory>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "foundation/BWLog.h"
#include "foundation/BWPlayerPrefs.h"
#include "services/analytics/BWAnalytics.h"
#include "services/analytics/BWAnalyticsSession.h"
#include "services/analytics/EngineAnalyticsModule.h"
#include "services/analytics/StandardEventNames.h"
#include "services/analytics/ZippityAnalytics.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace std::chrono;
using Brindlewick::BWAnalytics;
using Brindlewick::BWPlayerPrefs;
using Brindlewick::StandardEventNames;
using engine::WallClock;

TEST(StandardEventNames, ExactlyTheServiceNamesSpelledAsItSpellsThem) {
  // The count catches a name added to or dropped from the list, which the handful of spellings
  // below would miss.
  EXPECT_EQ(std::size(StandardEventNames::All), 33u);
  // push_notifcation_enable and chat_msg_snet have to match exactly as written. The tidied
  // push_notification_enable is among the rejected names below, so correcting the spelling in the
  // list would break the match.
  for (const char* name :
       {"tutorial_step", "push_notifcation_enable", "chat_msg_snet", "post_ad_action", "screen_visit"})
    EXPECT_TRUE(StandardEventNames::IsStandardEvent(name)) << name;
  // Matching is exact: a change of case or one trailing space is enough to make a name a custom
  // event.
  for (const char* name :
       {"round_end", "character_unlocked", "Tutorial_Step", "push_notification_enable", "tutorial_step "})
    EXPECT_FALSE(StandardEventNames::IsStandardEvent(name)) << name;
}

/// Hears what the hub hands its modules.
struct RecordingModule : Brindlewick::BWAnalyticsModule {
  void InitSession() override { ++inits; }
  void ReportEvent(std::string_view name) override { nameOnly.emplace_back(name); }
  void ReportEvent(std::string_view name, const engine::AnalyticsDetails&) override { withDetails.emplace_back(name); }
  int inits = 0;
  // Two lists, one per ReportEvent overload, so a test can tell which form the hub chose for an
  // event.
  std::vector<std::string> nameOnly, withDetails;
};

// A fresh data directory, engine and hub per case; Relaunch is the game's next start.
class Analytics : public ::testing::Test {
 protected:
  void SetUp() override {
    // The simulated clock goes in before Launch, so the day counts start from a fixed moment and
    // not from the time of the test run.
    WallClock::UseSimulated(WallClock::DefaultSimulatedStart());
    BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
    Launch();
  }
  void TearDown() override {
    // The engine goes first because the session stores the service's id as it quits, and the prefs
    // must still be open for that.
    engine.reset();
    BWPlayerPrefs::Shutdown();
    // Debug mode and the clock are set through static calls and outlive the fixture, so both are
    // put back for the next test.
    BWAnalytics::SetDebugMode(false);
    WallClock::UseSystem();
  }
  void Launch() {
    engine.emplace();
    // A fixed step makes StepFrames advance time by the frame count alone, 60 frames to the
    // second.
    engine->Time().fixedStep = true;
    BWAnalytics::Init();
    engine->StepFrames(1);
  }
  /// Quits (the session stores the service's id), then starts again in a new service session.
  void Relaunch(const std::string& newServiceSession) {
    engine.reset();
    BWPlayerPrefs::Shutdown();
    // The id changes only after the engine has quit. Changed earlier, the quit would store the new
    // id and the next launch would look like the same service session.
    recorder->sessionId = newServiceSession;
    Launch();
  }
  // Reports a fresh round_end and returns what the recorder kept of it, including the two session
  // values added on the way. The reference points into the recorder's list, so read it before
  // reporting another event.
  const engine::AnalyticsDetails& LastRoundEnd() {
    ZippityAnalytics::RoundEnd("Clouds", 42.0f, 300, "Loops");
    return recorder->events.back().details;
  }
  static long long IntOf(const engine::AnalyticsDetails& d, const char* key) {
    const auto* e = d.Find(key);
    // A missing key gives -1, which no expected count equals, so it fails the comparison instead
    // of passing as zero.
    return e ? e->intValue : -1;
  }

  testsupport::TempDir data;
  testsupport::RecordingAnalytics recorder;
  std::optional<engine::Engine> engine;
};

TEST_F(Analytics, ACustomEventReachesTheServiceOncePerModuleWithItsValuesInOrder) {
  BWAnalytics::AddModule(std::make_unique<Brindlewick::EngineAnalyticsModule>());  // a second destination
  ZippityAnalytics::RoundEnd("Enemy", 61.0f, 118, "Market Square");
  // One call gives two events: one from the module the launch loaded and one from the module added
  // above.
  ASSERT_EQ(recorder->events.size(), 2u);
  for (const auto& e : recorder->events) {
    EXPECT_EQ(e.name, "round_end");
    EXPECT_FALSE(e.standard);
    std::vector<std::string> keys;
    // The four values of the round come first, then the two that the session appends.
    for (const auto& entry : e.details) keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"reason", "distance", "score", "level_chunk_name", "player_age_days",
                                              "session_number"}));
    EXPECT_EQ(e.details.Find("reason")->text, "Enemy");
    EXPECT_EQ(e.details.Find("level_chunk_name")->text, "Market Square");
    EXPECT_EQ(e.details.Find("distance")->kind, engine::AnalyticsDetails::Kind::Float);
  }
}

TEST_F(Analytics, TutorialAndAdEventsReachTheServiceOnlyAsItsStandardEvents) {
  auto module = std::make_unique<RecordingModule>();
  // The reference is taken before the move, because the hub owns the module from AddModule on.
  RecordingModule& heard = *module;
  BWAnalytics::AddModule(std::move(module));
  // The hub is already running, so a module added late has its session started at once.
  EXPECT_EQ(heard.inits, 1);

  ZippityAnalytics::TutorialStepCompleted("FTU", "FirstSwipe", 1, 2);
  // Step 2 of 2 is the last, so it reports tutorial_step and tutorial_complete, just as step 1
  // reported tutorial_start and tutorial_step. With the ad that makes five events.
  ZippityAnalytics::TutorialStepCompleted("FTU", "FirstGift", 2, 2);
  BWAnalytics::AdStart("Gift", "TestNetwork");
  std::vector<std::string> names;
  for (const auto& e : recorder->events) {
    EXPECT_TRUE(e.standard) << e.name << ": the engine module sent a custom copy";
    names.push_back(e.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"tutorial_start", "tutorial_step", "tutorial_step", "tutorial_complete",
                                             "ad_start"}));
  EXPECT_EQ(heard.withDetails, names) << "every module still hears them";
  const engine::AnalyticsDetails& step = recorder->events[1].details;
  // Exactly three values: player_age_days and session_number, which round_end carries, are not
  // added to this standard event.
  ASSERT_EQ(step.Size(), 3u);
  EXPECT_EQ(step[0].key, "tutorial_id");
  EXPECT_EQ(step[1].key, "step_index");
  EXPECT_EQ(step[1].intValue, 1);
  EXPECT_EQ(step[2].key, "step_name");
  EXPECT_EQ(step[2].text, "FirstSwipe");
  EXPECT_EQ(recorder->events[4].details.Find("network")->text, "TestNetwork");
}

TEST_F(Analytics, ANullMapIsTheNameOnlyFormAndDebugModeLogsEachEvent) {
  auto module = std::make_unique<RecordingModule>();
  RecordingModule& heard = *module;
  BWAnalytics::AddModule(std::move(module));
  BWAnalytics::SetDebugMode(true);
  // Emptied here so that the last two log lines can only come from the two reports below.
  Brindlewick::BWLog::ClearLogs();
  BWAnalytics::ReportEvent("menu_opened", nullptr);
  engine::AnalyticsDetails details;
  details.Set("score", 7);
  details.Set("car", "Biscuit");
  BWAnalytics::ReportEvent("custom_thing", &details);
  EXPECT_EQ(heard.nameOnly, std::vector<std::string>{"menu_opened"});
  EXPECT_EQ(heard.withDetails, std::vector<std::string>{"custom_thing"});
  ASSERT_FALSE(recorder->events.empty());
  EXPECT_FALSE(recorder->events[0].hadDetails);
  const auto& logs = Brindlewick::BWLog::Logs();
  ASSERT_GE(logs.size(), 2u);
  EXPECT_NE(logs[logs.size() - 2].find("Event: menu_opened"), std::string::npos);
  // The details follow the event name one per line as [key] value, in the order they were set.
  EXPECT_NE(logs.back().find("Event: custom_thing\n[score] 7\n[car] Biscuit\n"), std::string::npos) << logs.back();
}

TEST_F(Analytics, SessionsCountNewServiceSessionsAndDaysCountNewCalendarDays) {
  const engine::AnalyticsDetails* d = &LastRoundEnd();
  EXPECT_EQ(IntOf(*d, "session_number"), 1) << "first launch";
  EXPECT_EQ(IntOf(*d, "player_age_days"), 1);

  Relaunch("test-session-1");  // the same service session (back within half an hour)
  EXPECT_EQ(IntOf(LastRoundEnd(), "session_number"), 1);

  WallClock::Advance(hours{3});  // later the same day
  Relaunch("test-session-2");
  d = &LastRoundEnd();
  EXPECT_EQ(IntOf(*d, "session_number"), 2);
  EXPECT_EQ(IntOf(*d, "player_age_days"), 1);

  // Now 27 hours after the first launch, so the second calendar day. This launch is also session
  // 3, which is why the next one counts 4.
  WallClock::Advance(hours{24});
  Relaunch("test-session-3");
  EXPECT_EQ(IntOf(LastRoundEnd(), "player_age_days"), 2);

  // 27 hours forward and 120 back leaves the clock 93 hours before the first launch. The age holds
  // at 2 while the new service id still raises the session number.
  WallClock::Advance(-hours{24 * 5});  // the clock set back: no new day, no crash
  Relaunch("test-session-4");
  d = &LastRoundEnd();
  EXPECT_EQ(IntOf(*d, "player_age_days"), 2);
  EXPECT_EQ(IntOf(*d, "session_number"), 4);
}

TEST_F(Analytics, ABackgroundPeriodEndsTheForegroundAndALevelIsTimedOnTheWallClock) {
  Brindlewick::BWAnalyticsSession* session = BWAnalytics::Session();
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->IsGameStarted());
  session->LevelStart();
  engine->StepFrames(90);  // 1.5 s
  session->LevelEnd();
  engine::AnalyticsDetails details;
  session->AppendLevelEndDetails(&details);
  session->AppendGameOverDetails(&details);
  // A null map must be accepted and ignored; the values checked below come from the two calls
  // before it.
  session->AppendLevelEndDetails(nullptr);
  EXPECT_NEAR(details.Find("level_time")->floatValue, 1.5, 1e-3);
  EXPECT_EQ(details.Find("levels_played")->intValue, 1);

  engine->SendApplicationPause(true);
  EXPECT_FALSE(session->IsGameStarted());
  // The id is swapped between pause and resume because the return to the foreground is where it is
  // compared with the old one, taking the count from 1 to 2.
  recorder->sessionId = "after-a-long-break";  // the service began a new session meanwhile
  engine->SendApplicationPause(false);
  EXPECT_TRUE(session->IsGameStarted());
  EXPECT_EQ(session->SessionCount(), 2);
}

TEST_F(Analytics, AnUnknownModuleInTheAssetIsNamedAndTheRestLoads) {
  engine.reset();
  testsupport::TempDir assets;
  std::filesystem::create_directory(assets.File("Analytics"));
  {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Launch reads it.
    std::ofstream(assets.File("Analytics/Analytics.json"))
        << R"({"session": "BWAnalyticsSession", "modules": ["EngineAnalyticsModule", "Telemetry"]})";
  }
  ASSERT_TRUE(engine::Resources::SetAssetsDirectory(assets.Path()));
  testsupport::LogCapture log;
  Launch();
  // Put back as soon as the launch has read the asset, since the setting outlives this test and
  // the temporary folder does not.
  engine::Resources::SetAssetsDirectory(testsupport::AssetsDir());
  EXPECT_TRUE(log.Contains("Analytics/Analytics.json names an unknown analytics module \"Telemetry\""));
  EXPECT_TRUE(log.Contains("BWAnalytics loaded. 1 modules loaded"));
  EXPECT_NE(BWAnalytics::Session(), nullptr);
}

}  // namespace
