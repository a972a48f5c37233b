// Local notifications: the opt-in and its rules, what is scheduled (authored and
// constructed, once and repeating) and with which text, delivery on the wall clock
// through a recording backend, clicks, and a schedule kept across a restart.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlatformLifecycle.h"
#include "engine/platform/PreferenceStore.h"
#include "foundation/BWPlayerPrefs.h"
#include "services/notifications/BWNotificationManager.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace std::chrono;
using Brindlewick::BWNotification;
using Brindlewick::BWNotificationManager;
using Brindlewick::BWPlayerPrefs;
using engine::LocalNotifications;
using engine::WallClock;

// Every test runs on a simulated clock that it moves by hand, and steps a frame afterwards so that
// due notifications are handed out. The data directory lasts for the whole test, which lets a
// second launch find what the first one stored.
class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is process-wide, so it is set back to the same start for every test; expected due
    // times are worked out from it.
    WallClock::UseSimulated(WallClock::DefaultSimulatedStart());
    engine::Localization::SetLanguageCode("en");
    BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
  }
  void TearDown() override {
    // The engine ends before the backend is replaced and the preferences are closed, so no frame
    // can run against services already gone. The system clock comes back last.
    engine.reset();
    LocalNotifications::Use(nullptr);
    BWPlayerPrefs::Shutdown();
    WallClock::UseSystem();
  }
  /// A launch: the preference store, a fresh service on a recording backend, the manager.
  void Launch(bool withManager = true) {
    engine.emplace();
    engine->Time().fixedStep = true;
    engine::PlatformLifecycle::Install();
    BWPlayerPrefs::Init();
    auto backend = std::make_unique<engine::RecordingNotificationBackend>();
    // The raw pointer is taken before ownership moves to the service. Each launch installs a new
    // backend, so `recording->shown` starts empty again and older pointers must not be used.
    recording = backend.get();
    LocalNotifications::Use(std::move(backend));
    // Without the manager nobody initialises the notification service; two tests need that state,
    // one to plant a stored schedule first, the other to opt in too early.
    if (withManager) BWNotificationManager::CreateInstance();
    engine->StepFrames(1);
  }
  void Relaunch() {
    engine.reset();
    BWPlayerPrefs::Shutdown();
    Launch();
  }
  // The result points into the service's schedule, so look the entry up again after anything that
  // schedules, cancels or delivers. Null means the id is not scheduled.
  static const LocalNotifications::Scheduled* Find(int id) {
    for (const auto& s : LocalNotifications::Instance().Schedule())
      if (s.id == id) return &s;
    return nullptr;
  }
  static int Id(NotificationID id) { return static_cast<int>(id); }

  testsupport::TempDir data;
  std::optional<engine::Engine> engine;
  engine::RecordingNotificationBackend* recording = nullptr;
};

TEST_F(Notifications, ALaunchSchedulesTheAuthoredRemindersWithTheirLocalizedTexts) {
  Launch();
  EXPECT_TRUE(BWNotificationManager::IsRegisteredForNotifications());
  struct Case {
    NotificationID id;
    const char* term;
    seconds delay;
    std::int64_t interval;
  };
  // Only the last one repeats: 604800 seconds are seven days, the same as its first delay of 168
  // hours.
  const Case cases[] = {{NotificationID::RetentionDay0, "Notifications/RetentionDay0", hours{20}, 0},
                        {NotificationID::RetentionDay3, "Notifications/RetentionDay3", hours{72}, 0},
                        {NotificationID::RetentionDay7, "Notifications/RetentionDay7", hours{168}, 604800}};
  // The exact size matters as well as the lookups below: it shows that nothing besides these three
  // was scheduled.
  ASSERT_EQ(LocalNotifications::Instance().Schedule().size(), std::size(cases));
  for (const Case& c : cases) {
    const auto* s = Find(Id(c.id));
    ASSERT_NE(s, nullptr) << c.term;
    EXPECT_EQ(s->text, engine::Localization::Text(c.term));
    EXPECT_NE(s->text, c.term) << "the table's text, not the term";
    EXPECT_EQ(s->title, "Pocketfolk: Zippity");
    EXPECT_EQ(s->due, WallClock::DefaultSimulatedStart() + c.delay);
    EXPECT_EQ(s->intervalSeconds, c.interval);
  }
}

TEST_F(Notifications, OptingOutCancelsEverythingAndClearsTheBadgeOptingInSchedulesTheLaunchSetAgain) {
  Launch();
  // Two increments give the badge a value that opting out must visibly bring back to 0.
  BWNotificationManager::Instance()->IncrementBadge();
  BWNotificationManager::Instance()->IncrementBadge();
  EXPECT_EQ(LocalNotifications::Instance().Badge(), 2);
  // This one is scheduled by hand and is not part of the launch set, so it tells a rebuilt launch
  // set apart from a restored old schedule.
  BWNotificationManager::ScheduleNotification(
      BWNotification("Beep Beep! A new gift is ready for you!", NotificationID::FreeGift, 120));

  BWNotificationManager::NotificationOptIn().SetValue(false);
  EXPECT_TRUE(LocalNotifications::Instance().Schedule().empty());
  EXPECT_EQ(LocalNotifications::Instance().Badge(), 0);
  EXPECT_FALSE(BWNotificationManager::IsRegisteredForNotifications());
  BWNotificationManager::ScheduleNotification(BWNotification("ignored", NotificationID::Test, 5));
  EXPECT_TRUE(LocalNotifications::Instance().Schedule().empty()) << "nothing is scheduled while opted out";

  BWNotificationManager::NotificationOptIn().SetValue(true);
  // The three are the retention reminders that a launch schedules.
  EXPECT_EQ(LocalNotifications::Instance().Schedule().size(), 3u);
  EXPECT_EQ(Find(Id(NotificationID::FreeGift)), nullptr) << "only the reset-on-launch set comes back";

  Relaunch();
  EXPECT_TRUE(BWNotificationManager::NotificationOptIn().Value()) << "the opt-in is kept";
}

TEST_F(Notifications, ConstructedOnesShowTheirTextOrTermAndAreDeliveredOnceOrEveryInterval) {
  Launch();
  // The arguments after the id are the delay and the interval in seconds; an interval of 0 means
  // once. The localized flag makes the first argument a term to look up instead of the text
  // itself.
  BWNotificationManager::ScheduleNotification(
      BWNotification("Notifications/FreeGift", NotificationID::FreeGift, 120, 0, /*localized=*/true));
  BWNotificationManager::ScheduleNotification(BWNotification("Hourly", NotificationID::Test, 60, 3600));
  const std::string gift = engine::Localization::Text("Notifications/FreeGift");
  // Makes sure the table has the term; if the lookup merely echoed it, the next check would prove
  // nothing.
  ASSERT_NE(gift, "Notifications/FreeGift");
  EXPECT_EQ(Find(Id(NotificationID::FreeGift))->text, gift) << "a localized one shows its term's text";

  // At 119 seconds the hourly one, due at 60, has passed and the gift, due at 120, has not. Two
  // more seconds reach the gift, while the hourly one has moved on to 3660.
  WallClock::Advance(seconds{119});
  engine->StepFrames(1);
  ASSERT_EQ(recording->shown.size(), 1u) << "the hourly one is due first";
  EXPECT_EQ(recording->shown[0].text, "Hourly");
  WallClock::Advance(seconds{2});
  engine->StepFrames(1);
  ASSERT_EQ(recording->shown.size(), 2u);
  EXPECT_EQ(recording->shown[1].id, Id(NotificationID::FreeGift));
  EXPECT_EQ(Find(Id(NotificationID::FreeGift)), nullptr) << "a one-off is done once delivered";

  // The clock now stands at 18121 seconds. The hourly one was due at 3660, 7260, 10860, 14460 and
  // 18060, yet one delivery is made and the next due time lies in the future.
  WallClock::Advance(hours{5});  // five repeats missed while away: delivered once
  // Three frames, so that missed repeats handed out one per frame would show up as extra
  // deliveries.
  engine->StepFrames(3);
  EXPECT_EQ(recording->shown.size(), 3u);
  ASSERT_NE(Find(Id(NotificationID::Test)), nullptr);
  EXPECT_GT(Find(Id(NotificationID::Test))->due, WallClock::Now());
}

TEST_F(Notifications, TheScheduleSurvivesARestartAndAClockSetBackOnlyWaitsLonger) {
  Launch();
  BWNotificationManager::ScheduleNotification(BWNotification("Gift!", NotificationID::FreeGift, 600));
  Relaunch();
  ASSERT_NE(Find(Id(NotificationID::FreeGift)), nullptr);
  // Setting the clock back puts the due time 48 hours and 600 seconds ahead, so these frames must
  // show nothing.
  WallClock::Advance(-hours{48});
  engine->StepFrames(2);
  EXPECT_TRUE(recording->shown.empty());
  // Undoes the step back and adds the 600 seconds, landing exactly on the due time: an entry is
  // delivered when the clock equals it.
  WallClock::Advance(hours{48} + seconds{600});
  engine->StepFrames(1);
  ASSERT_EQ(recording->shown.size(), 1u);
  EXPECT_EQ(recording->shown[0].text, "Gift!");

  // Due while the game was closed: not shown late; a repeating one moves to its next time.
  BWNotificationManager::ScheduleNotification(BWNotification("Gift again!", NotificationID::FreeGift, 60));
  // Simulated time stands still between these calls, so this is the moment from which the 60
  // seconds of "Daily" count.
  const WallClock::TimePoint scheduledAt = WallClock::Now();
  BWNotificationManager::ScheduleNotification(BWNotification("Daily", NotificationID::Test, 60, 86400));
  // The steps of Relaunch are written out because the clock has to move while no engine is
  // running; otherwise a frame could deliver the two entries.
  engine.reset();
  WallClock::Advance(hours{2});
  BWPlayerPrefs::Shutdown();
  Launch();
  engine->StepFrames(2);
  EXPECT_TRUE(recording->shown.empty());
  EXPECT_EQ(Find(Id(NotificationID::FreeGift)), nullptr);
  ASSERT_NE(Find(Id(NotificationID::Test)), nullptr);
  // The first time, 60 seconds in, passed during the two closed hours. One interval of 86400
  // seconds is added to it, so the entry keeps its time of day instead of counting from the
  // launch.
  EXPECT_EQ(Find(Id(NotificationID::Test))->due, scheduledAt + seconds{60} + hours{24});
}

TEST_F(Notifications, AKeptScheduleReadsInEitherKeyOrderAndTextsWithEscapesComeBackWhole) {
  // No manager, so that the stored text can be put in place before Initialize reads it.
  Launch(/*withManager=*/false);
  // Due times are stored as the clock's raw tick count since its epoch. An hour ahead keeps both
  // entries from counting as missed while the game was closed.
  const long long inAnHour = (WallClock::Now() + hours{1}).time_since_epoch().count();
  // As earlier versions stored it, and with the keys in another order.
  const std::string kept = "[{\"due\":" + std::to_string(inAnHour) +
                           ",\"id\":4,\"interval\":0,\"text\":\"Old \\\"gift\\\"\\u00e9\",\"title\":\"T\"},"
                           "{\"id\":7,\"title\":\"T2\",\"text\":\"Daily\",\"interval\":86400,\"due\":" +
                           std::to_string(inAnHour) + "}]";
  engine::PreferenceStore::Shared().SetString(LocalNotifications::ScheduleKey, kept);
  LocalNotifications& service = LocalNotifications::Instance();
  service.Initialize();
  ASSERT_NE(Find(4), nullptr);
  // The stored text holds JSON escapes for the quotes and for the accented letter; both must
  // arrive decoded.
  EXPECT_EQ(Find(4)->text, "Old \"gift\"\u00e9");
  ASSERT_NE(Find(7), nullptr);
  EXPECT_EQ(Find(7)->title, "T2");
  EXPECT_EQ(Find(7)->intervalSeconds, 86400);

  // What is written now reads back the same after a restart, awkward characters and all.
  const std::string awkward = "Line\none \"quoted\" back\\slash\ttab \x01 \u3042";
  // The text mixes a line break, quotes, a backslash, a tab, a control character and a non-ASCII
  // letter, so writing has to escape what reading undoes.
  service.ScheduleOnce(120, "Title", awkward, 9);
  // Cancelling must reach the store too: entry 4 may not return after the restart.
  service.Cancel(4);
  // Copied out now, because the entry belongs to the schedule that is about to be replaced.
  const WallClock::TimePoint due = Find(9)->due;
  // Pending writes are finished first, so the restart below works from the complete schedule.
  engine::PreferenceStore::Shared().WaitForWrites();
  LocalNotifications::Use(std::make_unique<engine::RecordingNotificationBackend>());
  // Instance() is asked again after the swap; the `service` reference was taken before it.
  LocalNotifications::Instance().Initialize();
  EXPECT_EQ(Find(4), nullptr);
  ASSERT_NE(Find(9), nullptr);
  EXPECT_EQ(Find(9)->text, awkward);
  EXPECT_EQ(Find(9)->title, "Title");
  EXPECT_EQ(Find(9)->due, due);
  ASSERT_NE(Find(7), nullptr);
  EXPECT_EQ(Find(7)->text, "Daily");
}

TEST_F(Notifications, AClickedNotificationIsRemembered) {
  Launch();
  EXPECT_FALSE(BWNotificationManager::ApplicationWasOpenedViaNotification());
  BWNotificationManager::ScheduleNotification(BWNotification("Gift!", NotificationID::FreeGift, 1));
  // The entry is due after one second and must be delivered by a frame before it can be clicked.
  WallClock::Advance(seconds{1});
  engine->StepFrames(1);
  recording->Click(Id(NotificationID::FreeGift));
  ASSERT_TRUE(BWNotificationManager::ApplicationWasOpenedViaNotification());
  EXPECT_EQ(BWNotificationManager::LastClickedNotification()->text, "Gift!");
  EXPECT_EQ(BWNotificationManager::LastClickedNotification()->Id, NotificationID::FreeGift);
}

TEST_F(Notifications, OptingInBeforeTheServiceIsInitialisedIsSwitchedBackWithALogLine) {
  Launch(/*withManager=*/false);
  testsupport::LogCapture log;
  // Going through false first makes the following true a real change, whatever the value was
  // before.
  BWNotificationManager::NotificationOptIn().SetValue(false);
  BWNotificationManager::NotificationOptIn().SetValue(true);
  EXPECT_FALSE(BWNotificationManager::NotificationOptIn().Value());
  // Exactly one line: switching the value back must not set off the same warning again.
  EXPECT_EQ(log.Count("Notifications not initialised. Notifications will now be disabled."), 1);
  EXPECT_TRUE(LocalNotifications::Instance().Schedule().empty());
}

// Needs no fixture, since Parse works on the given text alone. The rows are a document that is no
// object, one without text, and one whose id is unknown although its text is fine.
TEST(NotificationAssets, ABrokenAssetIsNamedAndLeftOut) {
  struct Case {
    const char* json;
    const char* says;
  };
  const Case cases[] = {
      {"[1]", "is not a JSON object"},
      {R"({"id": "RetentionDay3"})", "needs a \"text\""},
      {R"({"text": "Hi", "id": "Tomorrow"})", "\"id\" must name a notification id"},
  };
  for (const Case& c : cases) {
    testsupport::LogCapture log;
    EXPECT_EQ(BWNotification::Parse(c.json, "Notifications/Bad.json"), nullptr) << c.json;
    // The log must carry both the source name and the reason, so that whoever wrote the asset can
    // find it.
    EXPECT_TRUE(log.Contains("Notifications/Bad.json")) << c.json;
    EXPECT_TRUE(log.Contains(c.says)) << c.json;
  }
}

}  // namespace
