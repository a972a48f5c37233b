// The post-game screen of the shipped Main scene, reached by ending real runs and
// played with taps: the free gift (its amounts, its waits, the countdown, the reminder,
// a clock set back), the garage cell following the balance, the rows' order, Play and
// the back key, and the tutorial's set-ups.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/WallClock.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/ui/Text.h"
#include "foundation/BWPlayerPrefs.h"
#include "foundation/ObservablePrefDateTime.h"
#include "foundation/ObservablePrefInt.h"
#include "progression/PlayerManager.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/TransitionPanel.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/gacha/GachaPurchasePanel.h"
#include "screens/postgame/PostGameCell.h"
#include "screens/postgame/PostGameGarageCell.h"
#include "screens/postgame/PostGameGiftCell.h"
#include "screens/postgame/PostGamePanel.h"
#include "services/notifications/NotificationID.h"
#include "tests/screens/MenuSceneFixture.h"
#include "world/Game.h"

namespace {

using engine::WallClock;
using std::chrono::seconds;

class PostGameRun : public screenstest::MenuScene {
 protected:
  PostGameRun() {
    WallClock::UseSimulated(WallClock::DefaultSimulatedStart());
    Session().OnTutorialTrigger.AddListener(this, &PostGameRun::Trigger);
  }
  ~PostGameRun() override { WallClock::UseSystem(); }

  void Trigger(FTUTriggers trigger) { triggers.emplace_back(FTUTriggerName(trigger)); }

  Game& Session() { return *Game::Instance(); }
  PostGamePanel& Screen() { return *PanelManager::Instance()->GetPanel<PostGamePanel>(); }
  PostGameGiftCell& Gift() { return *dynamic_cast<PostGameGiftCell*>(Screen().cells.at(0)); }
  PostGameGarageCell& Garage() { return *dynamic_cast<PostGameGarageCell*>(Screen().cells.at(1)); }
  int Coins() { return PlayerManager::Instance()->PlayerCoins().Value(); }

  /// Waits (at most `frames`) until `done` holds.
  template <class F>
  bool StepUntil(F done, int frames = 300) {
    for (int i = 0; i < frames && !done(); ++i) run.Step(1);
    return done();
  }
  /// From the menu (or the post-game screen's Play, already pressed): into a run, one
  /// move, a crash, and the post-game screen, settled.
  void EndARun(bool fromMenu = true) {
    if (fromMenu) Key(engine::KeyCode::Return);
    ASSERT_TRUE(StepUntil([this] { return Session().IsInputEnabled(); }));
    ASSERT_TRUE(StepUntil([] { return !TransitionPanel::Instance()->IsShowing(); }));
    Key(engine::KeyCode::UpArrow, 3);
    ASSERT_TRUE(Session().IsPlaying());
    Session().Die();
    ASSERT_TRUE(StepUntil([this] { return Screen().IsBeingPresented(); }));
    run.Step(60);  // the rows have arrived
  }
  /// Play on the post-game screen, into the next run's end.
  void PlayAnotherRun() {
    Click("PostGamePlayButton");
    EndARun(false);
  }
  /// Is the content group `name` showing.
  bool Showing(std::string_view name) { return Find(name).FindChild("Content")->ActiveInHierarchy(); }
  bool ClaimOffered() {
    BetterButton* claim = Gift().claimButton;
    return claim->GetSceneObject().ActiveInHierarchy() && claim->FullyInteractable();
  }
  /// Taps Claim and waits for the coins to land.
  void Claim() {
    claimedAt = Brindlewick::Now();
    Click("ClaimGiftButton");
    run.Step(90);
  }
  /// The wait the last claim set (the tap lands a few frames after `claimedAt`).
  bool WaitSetIs(seconds wait) {
    const seconds set = Gift().NextGiftTime().Value() - claimedAt;
    return set == wait || set == wait + seconds(1);
  }
  seconds WaitLeft() { return Gift().NextGiftTime().Value() - Brindlewick::Now(); }
  /// Steps to just after the clock's second ticks, so the next few frames stay in it.
  void AlignToSecond() {
    const Brindlewick::DateTime now = Brindlewick::Now();
    StepUntil([now] { return Brindlewick::Now() != now; }, 70);
  }
  std::string Text(engine::Text* text) { return text->GetText(); }
  const engine::LocalNotifications::Scheduled* Reminder() {
    for (const auto& s : engine::LocalNotifications::Instance().Schedule())
      if (s.id == static_cast<int>(NotificationID::FreeGift)) return &s;
    return nullptr;
  }

  std::vector<std::string> triggers;
  Brindlewick::DateTime claimedAt{};
};

TEST_F(PostGameRun, TheFirstGiftIsReadyAtOncePaysSeventyToHundredTwentyAndSetsTheNextInTwoMinutes) {
  EndARun();
  EXPECT_TRUE(Showing("GiftAvailable"));
  EXPECT_FALSE(Showing("WaitingOnGift"));
  ASSERT_TRUE(ClaimOffered());
  const int before = Coins();

  Claim();
  const int paid = Coins() - before;
  EXPECT_GE(paid, 70);
  EXPECT_LE(paid, 120);
  EXPECT_EQ(Text(Gift().rewardText), "You got " + std::to_string(paid) + " <sprite name=\"Coin\">");
  EXPECT_TRUE(Showing("ReceivedGift")) << "after the coin storm";
  EXPECT_FALSE(Showing("GiftAvailable"));
  EXPECT_EQ(Text(Find("PostGameCoinBar").FindChild("Coins")->GetComponent<engine::Text>()), std::to_string(Coins()))
      << "the counter has counted up to the new balance";
  EXPECT_TRUE(WaitSetIs(seconds(120)));
  // Kept in the store under the screen's keys, with the reminder for then.
  EXPECT_EQ(Brindlewick::BWPlayerPrefs::GetInt(PostGameGiftCell::GiftsCollectedKey), 1);
  EXPECT_EQ(Brindlewick::BWPlayerPrefs::GetDate(PostGameGiftCell::NextGiftTimeKey, Brindlewick::MinDateTime()),
            Gift().NextGiftTime().Value());
  const auto* reminder = Reminder();
  ASSERT_NE(reminder, nullptr);
  EXPECT_EQ(reminder->text, "Beep Beep! A new gift is ready for you!");
  EXPECT_EQ(reminder->intervalSeconds, 0);
  EXPECT_EQ(std::chrono::floor<seconds>(reminder->due), Gift().NextGiftTime().Value());
  EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "ClaimGift"), 1);

  // Tapping again pays nothing more.
  const int after = Coins();
  Click("ClaimGiftButton");
  EXPECT_EQ(Coins(), after);
}

TEST_F(PostGameRun, TheWaitGrowsWithEachGiftAndTheLastRepeats) {
  struct Case {
    int collectedBefore;
    int wait;
  };
  EndARun();
  for (const Case c :
       {Case{0, 120}, Case{1, 300}, Case{2, 600}, Case{3, 7200}, Case{5, 7200}, Case{6, 21600}, Case{11, 21600}}) {
    SCOPED_TRACE(c.collectedBefore);
    // A profile with this many gifts collected and the next one due.
    Gift().GiftsCollected().SetValue(c.collectedBefore);
    Gift().NextGiftTime().SetValue(Brindlewick::Now() - seconds(1));
    PlayAnotherRun();
    ASSERT_TRUE(ClaimOffered());
    Claim();
    EXPECT_TRUE(WaitSetIs(seconds(c.wait)));
    EXPECT_EQ(Gift().GiftsCollected().Value(), c.collectedBefore + 1);
  }
}

TEST_F(PostGameRun, TheCountdownShowsOneUnitAndTurnsIntoTheGiftWhenItRunsOut) {
  EndARun();
  Claim();
  // 1 h 59 min to go when the screen opens next.
  Gift().NextGiftTime().SetValue(Brindlewick::Now() + std::chrono::minutes(119) + seconds(600));
  PlayAnotherRun();
  WallClock::Advance(std::chrono::minutes(10));
  run.Step(15);
  EXPECT_TRUE(Showing("WaitingOnGift"));
  EXPECT_FALSE(Showing("GiftAvailable"));
  EXPECT_FALSE(Showing("ReceivedGift")) << "last time's reward is gone";
  EXPECT_EQ(Text(Gift().waitTimeText), "Next gift in 1h");

  WallClock::Advance(WaitLeft() - seconds(59));
  AlignToSecond();
  WallClock::Advance(WaitLeft() - seconds(59));
  run.Step(13);
  EXPECT_EQ(Text(Gift().waitTimeText), "Next gift in 59s");

  // It runs out while the screen is open: the gift comes back, animated, within 0.2 s.
  WallClock::Advance(seconds(59));
  run.Step(13);
  EXPECT_TRUE(Showing("GiftAvailable"));
  engine::Animator* ready = Gift().contentGroups[PostGameGiftCell::GiftAvailable];
  EXPECT_TRUE(ready->CurrentStateName() == "Showing" || ready->CurrentStateName() == "Shown");
  run.Step(30);
  EXPECT_FALSE(Showing("WaitingOnGift")) << "faded out";
  ASSERT_TRUE(ClaimOffered());
  const int before = Coins();
  Claim();
  EXPECT_GE(Coins() - before, 70);
  EXPECT_TRUE(WaitSetIs(seconds(300))) << "the second gift's wait";
}

TEST_F(PostGameRun, AClockSetBackLengthensTheWaitAndNeverPaysTwice) {
  EndARun();
  // The clock goes back while the ready gift is on screen: the tap pays nothing.
  Gift().NextGiftTime().SetValue(Brindlewick::Now());
  WallClock::Advance(-std::chrono::hours(24));
  const int before = Coins();
  Click("ClaimGiftButton", 15);
  EXPECT_EQ(Coins(), before);
  EXPECT_TRUE(Showing("WaitingOnGift"));
  EXPECT_EQ(Text(Gift().waitTimeText), "Next gift in 1d");

  // Back to the right day: one gift, paid once; then the clock goes back a day again.
  WallClock::Advance(std::chrono::hours(24));
  run.Step(30);
  Claim();
  const int paid = Coins() - before;
  EXPECT_GT(paid, 0);
  EXPECT_TRUE(WaitSetIs(seconds(120)));
  WallClock::Advance(-std::chrono::hours(24));
  PlayAnotherRun();
  EXPECT_TRUE(Showing("WaitingOnGift"));
  EXPECT_FALSE(ClaimOffered());
  EXPECT_GT(WaitLeft(), std::chrono::hours(24)) << "a day longer";
  EXPECT_TRUE(WaitSetIs(seconds(120))) << "the gift's time itself is kept";
  EXPECT_EQ(Coins(), before + paid);
}

TEST_F(PostGameRun, TheGarageCellCountsTheCoinsToGoAndTurnsReadyWhenTheyArrive) {
  PlayerManager::Instance()->AddCoins(60);
  EndARun();
  ASSERT_EQ(Coins(), 60) << "the short run picked up no coins";
  EXPECT_TRUE(Showing("GarageNeedCoins"));
  EXPECT_FALSE(Showing("GarageReady"));
  EXPECT_EQ(Text(Garage().coinsRequiredText), "40 to go! <sprite name=\"Coin\">");
  EXPECT_FALSE(Garage().garageButton->Pulsing());

  // The gift's coins arrive while the screen is open.
  Claim();
  ASSERT_GE(Coins(), 100);
  EXPECT_TRUE(Showing("GarageReady"));
  EXPECT_FALSE(Showing("GarageNeedCoins"));
  EXPECT_TRUE(Garage().garageButton->Pulsing());

  // The garage button: the tutorial hears of it, the menu comes back and the gacha
  // screen opens over it.
  Click("PostGameGarageButton", 30);
  EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "GarageButtonPressed"), 1);
  EXPECT_FALSE(Screen().IsBeingPresented());
  EXPECT_FALSE(Session().IsStarted());
  EXPECT_NE(Active<GachaPurchasePanel>(), nullptr);
  EXPECT_FALSE(PanelManager::Instance()->GetPanel<MainMenuPanel>()->IsBeingPresented())
      << "the menu waits under the gacha screen";
}

TEST_F(PostGameRun, TheRowsArriveInOrderScoreFirst) {
  EndARun();
  EXPECT_EQ(Text(Screen().scoreText), std::to_string(Session().Score().Value()));
  EXPECT_EQ(Text(Screen().bestScoreText), "BEST " + std::to_string(PlayerManager::Instance()->HighScore().Value()));
  EXPECT_EQ(Screen().scoreRowAnimator->GetInteger("BarIndex"), 0);
  const char* rows[] = {"GiftCell", "GarageCell"};
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject& cell = Find(rows[i]);
    EXPECT_TRUE(cell.ActiveInHierarchy());
    engine::Animator* row = cell.GetComponent<engine::Animator>();
    EXPECT_EQ(row->GetInteger("BarIndex"), i + 1) << rows[i];
    EXPECT_EQ(row->CurrentStateName(), "In" + std::to_string(i + 1)) << rows[i];
  }
}

// A cell that sits this screen out (as a reward with nothing to offer would).
class HiddenCell : public PostGameCell {
 public:
  bool ShouldHideCompletely() override { return true; }

 protected:
  void Init() override {}
  void PrepareCell() override {}
};

TEST_F(PostGameRun, AHiddenCellTakesNoBarIndex) {
  engine::SceneObject& extra = engine::SceneObject::Create("ExtraCell", &Screen().GetSceneObject());
  extra.AddComponent<engine::Animator>();
  Screen().cells.insert(Screen().cells.begin(), &extra.AddComponent<HiddenCell>());
  EndARun();
  EXPECT_FALSE(extra.ActiveSelf());
  EXPECT_EQ(Find("GiftCell").GetComponent<engine::Animator>()->GetInteger("BarIndex"), 1);
  EXPECT_EQ(Find("GarageCell").GetComponent<engine::Animator>()->GetInteger("BarIndex"), 2);
}

TEST_F(PostGameRun, PlayAndTheBackKeyStartTheNextRunUnlessTheTutorialTookPlayAway) {
  EndARun();
  // The tutorial's first gift: 120 coins, and no way on until it is claimed.
  Screen().ConfigureForFreeCoins();
  run.Step(2);
  EXPECT_FALSE(Find("PostGamePlayButton").ActiveInHierarchy());
  Key(engine::KeyCode::Escape, 30);
  EXPECT_TRUE(Screen().IsBeingPresented()) << "the back key does nothing without Play";
  EXPECT_FALSE(Session().IsStarted());
  const int before = Coins();
  Claim();
  EXPECT_EQ(Coins() - before, 120);
  EXPECT_EQ(Gift().ForcedGiftAmount(), -1) << "one forced gift only";

  Screen().ConfigureForForcedGarage();
  EXPECT_TRUE(Garage().garageButton->Pulsing());
  Screen().ConfigureForNormal();
  EXPECT_FALSE(Garage().garageButton->Pulsing());
  run.Step(2);
  ASSERT_TRUE(Find("PostGamePlayButton").ActiveInHierarchy());
  Key(engine::KeyCode::Escape);
  EXPECT_TRUE(StepUntil([this] { return Session().IsStarted(); })) << "the back key plays on";
  EXPECT_FALSE(Screen().IsBeingPresented());

  // and Play itself, after the next run
  Key(engine::KeyCode::UpArrow, 3);
  Session().Die();
  ASSERT_TRUE(StepUntil([this] { return Screen().IsBeingPresented(); }));
  run.Step(60);
  Click("PostGamePlayButton");
  EXPECT_TRUE(StepUntil([this] { return Session().IsStarted(); }));
  EXPECT_FALSE(Screen().IsBeingPresented());
}

}  // namespace
