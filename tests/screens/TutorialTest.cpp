// The first-time tutorial in the shipped Main scene: a new install's forced first run,
// resuming after a relaunch, the end of the tutorial, and the forced first draw.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GachaManager.h"
#include "progression/PlayerManager.h"
#include "screens/framework/BetterButton.h"
#include "screens/gacha/GachaPurchasePanel.h"
#include "screens/hud/InGameHUDPanel.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/postgame/PostGameGarageCell.h"
#include "screens/postgame/PostGameGiftCell.h"
#include "screens/postgame/PostGamePanel.h"
#include "screens/tutorial/FTUManager.h"
#include "tests/screens/MenuSceneFixture.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestSupport.h"
#include "world/Game.h"

namespace {

using Profile = testsupport::MainSceneRun::Profile;

PostGamePanel& PostGame() { return *PanelManager::Instance()->GetPanel<PostGamePanel>(); }
PostGameGiftCell& Gift() { return *dynamic_cast<PostGameGiftCell*>(PostGame().cells.at(0)); }
PostGameGarageCell& Garage() { return *dynamic_cast<PostGameGarageCell*>(PostGame().cells.at(1)); }
bool PlayOffered() { return PostGame().playButton->GetSceneObject().ActiveSelf(); }

bool Done(std::string_view stepId) {
  return Brindlewick::BWPlayerPrefs::GetBool(std::string(FTUManager::CompletedStepKeyPrefix) + std::string(stepId));
}

std::string Current() {
  FTUStep* step = FTUManager::Instance() ? FTUManager::Instance()->CurrentStep() : nullptr;
  return step ? step->StepId() : "(none)";
}

/// Saves the shipped steps before `stepId` as done, as a player who stopped there leaves them.
void DoneUpTo(std::string_view stepId) {
  for (const char* id : {"FirstRun", "FirstSwipe", "FirstGift", "GoToGarage", "FirstDraw", "FirstPiece"}) {
    if (stepId == id) return;
    Brindlewick::BWPlayerPrefs::SetBool(std::string(FTUManager::CompletedStepKeyPrefix) + id, true);
  }
}

// One launch of the scene on the profile in `dir`, as a new install starts it.
struct Session : screenstest::MenuScene {
  explicit Session(const std::string& dir) : MenuScene(Profile::FirstLaunch, dir) {}
  void TestBody() override {}
  using MenuScene::Click;
  using MenuScene::Key;
  using MenuScene::run;
};

// What the launch logs and reports; in place before the scene loads.
struct Witnesses {
  testsupport::LogCapture log;
  testsupport::RecordingAnalytics analytics;
};

class FirstLaunch : protected Witnesses, public screenstest::MenuScene {
 protected:
  explicit FirstLaunch(const std::string& dataDir = {}) : screenstest::MenuScene(Profile::FirstLaunch, dataDir) {}
  InGameHUDPanel& Hud() { return *PanelManager::Instance()->GetPanel<InGameHUDPanel>(); }
  /// A tap on `element`'s centre, then `settle` frames.
  void Tap(engine::SceneObject& element, int settle) {
    const engine::Vector2 at = ScreenPoint(element);
    Pointer(PointerStep::Move, at);
    Pointer(PointerStep::Down, at);
    Pointer(PointerStep::Up, at);
    run.Step(settle);
  }
  std::vector<std::string> TutorialEvents() {
    std::vector<std::string> names;
    for (const auto& e : analytics->events)
      if (e.name.rfind("tutorial_", 0) == 0)
        names.push_back(e.name + (e.details.Find("step_name") ? " " + e.details.Find("step_name")->text : ""));
    return names;
  }
};

TEST_F(FirstLaunch, ANewInstallGoesStraightIntoARunAndPreparesTheNextStep) {
  Game& game = *Game::Instance();
  EXPECT_TRUE(game.IsStarted()) << "the run starts without the menu";
  EXPECT_FALSE(PanelManager::Instance()->GetPanel<MainMenuPanel>()->IsBeingPresented());
  EXPECT_EQ(Active<InGameHUDPanel>(), &Hud());
  EXPECT_FALSE(Hud().pauseButton->GetSceneObject().ActiveSelf()) << "a tutorial run has no pause";
  EXPECT_FALSE(Hud().mainMenuButton->GetSceneObject().ActiveSelf());

  EXPECT_TRUE(Done("FirstRun"));
  EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"tutorial_start", "tutorial_step FirstRun"}));
  const auto steps = analytics->Named("tutorial_step");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0]->details.Find("step_index")->intValue, 1);
  EXPECT_EQ(Current(), "FirstSwipe");
  EXPECT_TRUE(log.Contains("FTU Prepare Step: FirstSwipe"));

  // The first swipe completes the next step; a run's end is no trigger of the gift step.
  Key(engine::KeyCode::UpArrow, 3);
  EXPECT_TRUE(game.IsPlaying());
  EXPECT_EQ(Current(), "FirstGift");
  EXPECT_EQ(TutorialEvents(),
            (std::vector<std::string>{"tutorial_start", "tutorial_step FirstRun", "tutorial_step FirstSwipe"}));
  game.Die();
  for (int frame = 0; frame < 300 && !PostGame().IsBeingPresented(); ++frame) run.Step(1);
  run.Step(60);  // the rows have arrived
  EXPECT_EQ(Current(), "FirstGift");
}

// The first post-game screen pays the fixed gift with no way on but the claim, then
// points at the garage until it is pressed; the gacha screen it opens gives the first
// draw to the tutorial car, and the first piece tapped ends the tutorial.
TEST_F(FirstLaunch, TheGiftTheGarageAndTheFirstDrawLeadToTheEnd) {
  Key(engine::KeyCode::UpArrow, 3);
  Game::Instance()->Die();
  for (int frame = 0; frame < 300 && !PostGame().IsBeingPresented(); ++frame) run.Step(1);
  run.Step(60);
  ASSERT_EQ(Current(), "FirstGift");
  EXPECT_FALSE(PlayOffered());
  EXPECT_EQ(Gift().ForcedGiftAmount(), 120);
  Key(engine::KeyCode::Escape, 5);
  Key(engine::KeyCode::Return, 5);
  EXPECT_TRUE(PostGame().IsBeingPresented()) << "neither the back key nor Return plays on";

  const int before = PlayerManager::Instance()->PlayerCoins().Value();
  Click("ClaimGiftButton", 90);
  EXPECT_EQ(PlayerManager::Instance()->PlayerCoins().Value(), before + 120);
  EXPECT_EQ(Gift().ForcedGiftAmount(), -1) << "one claim takes the forced amount";
  EXPECT_EQ(Current(), "GoToGarage");
  EXPECT_FALSE(PlayOffered()) << "still no Play: the garage is the way on";
  EXPECT_TRUE(Garage().garageButton->Pulsing());

  Click("PostGameGarageButton", 10);
  EXPECT_EQ(Current(), "FirstDraw");
  CharacterObject* pip = GachaManager::Instance()->ForcedCharacter();
  ASSERT_NE(pip, nullptr);
  EXPECT_EQ(pip->Name(), "Pip");
  EXPECT_TRUE(Hud().pauseButton->GetSceneObject().ActiveSelf()) << "later runs can be paused";

  // The gacha screen: the first draw unlocks the tutorial car, then the first tap ends
  // the tutorial.
  GachaPurchasePanel* gacha = nullptr;
  for (int frame = 0; frame < 120 && !(gacha = Active<GachaPurchasePanel>()); ++frame) run.Step(1);
  ASSERT_NE(gacha, nullptr) << "the garage button opens the gacha screen";
  run.Step(20);
  Click("GachaBuyButton", 70);
  ASSERT_EQ(gacha->Pieces().size(), 2u);
  for (const auto& piece : gacha->Pieces()) EXPECT_EQ(piece.character, pip);
  EXPECT_TRUE(pip->IsUnlocked());
  EXPECT_EQ(Current(), "FirstPiece");
  EXPECT_EQ(GachaManager::Instance()->ForcedCharacter(), nullptr) << "later draws are random";
  EXPECT_TRUE(PlayOffered()) << "the post-game screen is back to normal";
  ASSERT_LT(PlayerManager::Instance()->PlayerCoins().Value(), 100);
  EXPECT_FALSE(Garage().garageButton->Pulsing()) << "no forced highlight, and no draw affordable";

  Tap(gacha->pieceButtons[0]->GetSceneObject(), 40);
  EXPECT_EQ(Current(), "(none)");
  EXPECT_EQ(analytics->Named("tutorial_complete").size(), 1u);
  Tap(gacha->pieceButtons[1]->GetSceneObject(), 40);
  EXPECT_EQ(analytics->Named("tutorial_complete").size(), 1u) << "the end is reported once";
  EXPECT_EQ(analytics->Named("tutorial_step").size(), 6u);
}

// A player who quits and comes back finds the step where they stopped; only a step that
// asks for it skips the menu.
TEST(TutorialRelaunch, TheStepCutShortIsCurrentAgainAndSkipsTheMenuOnlyWhenItSaysSo) {
  struct Case {
    int movesBeforeQuitting;
    const char* currentAfterRelaunch;
    bool runStartsAtOnce;
  };
  for (const Case& c : {Case{0, "FirstSwipe", true}, Case{1, "FirstGift", false}}) {
    SCOPED_TRACE(c.currentAfterRelaunch);
    testsupport::TempDir profile;
    {
      Session first(profile.Path());
      for (int i = 0; i < c.movesBeforeQuitting; ++i) first.Key(engine::KeyCode::UpArrow, 3);
      first.run.Step(2);  // the frame's saves reach the disk
    }
    Session relaunch(profile.Path());
    relaunch.run.Step(60);
    EXPECT_EQ(Current(), c.currentAfterRelaunch);
    EXPECT_EQ(Game::Instance()->IsStarted(), c.runStartsAtOnce);
    EXPECT_EQ(PanelManager::Instance()->GetPanel<MainMenuPanel>()->IsBeingPresented(), !c.runStartsAtOnce);
    // The gift step sets the post-game screen up again before any run has ended.
    const bool giftStep = std::string(c.currentAfterRelaunch) == "FirstGift";
    EXPECT_EQ(Gift().ForcedGiftAmount(), giftStep ? 120 : -1);
    EXPECT_EQ(PlayOffered(), !giftStep);
  }
}

// The scene on a profile whose tutorial stopped just before `stepId`.
class ResumedAt : protected Witnesses, public ::testing::Test {
 protected:
  void Launch(std::string_view stepId) {
    Brindlewick::BWPlayerPrefs::Shutdown();
    engine::Application::UseDataDirectory(profile.Path());
    Brindlewick::BWPlayerPrefs::Init();
    DoneUpTo(stepId);
    Brindlewick::BWPlayerPrefs::Save();
    Brindlewick::BWPlayerPrefs::Shutdown();
    scene.emplace(profile.Path());
    ASSERT_EQ(Current(), stepId);
  }
  void Raise(FTUTriggers trigger) {
    Game::Instance()->OnTutorialTrigger.Invoke(trigger);
    scene->run.Step(1);
  }
  testsupport::TempDir profile;
  std::optional<Session> scene;
};

TEST_F(ResumedAt, TriggersOutOfTurnAreDroppedAndTheLastStepReportsTheEndOnce) {
  Launch("FirstGift");
  Raise(FTUTriggers::GarageButtonPressed);  // the next step's trigger, too early
  Raise(FTUTriggers::GameComplete);
  EXPECT_EQ(Current(), "FirstGift");
  Raise(FTUTriggers::ClaimGift);
  EXPECT_EQ(Current(), "GoToGarage") << "the early garage press was dropped, not kept for later";

  for (FTUTriggers t : {FTUTriggers::GarageButtonPressed, FTUTriggers::BuyGacha, FTUTriggers::GachaPieceButtonPressed})
    Raise(t);
  EXPECT_EQ(Current(), "(none)");
  EXPECT_TRUE(FTUManager::Instance()->IsComplete());
  for (FTUTriggers t : {FTUTriggers::GachaPieceButtonPressed, FTUTriggers::ClaimGift, FTUTriggers::BuyGacha}) Raise(t);
  EXPECT_EQ(analytics->Named("tutorial_complete").size(), 1u);
  EXPECT_EQ(analytics->Named("tutorial_start").size(), 0u) << "the first step was done in an earlier session";
  const auto steps = analytics->Named("tutorial_step");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps.back()->details.Find("step_index")->intValue, 6);
  EXPECT_EQ(steps.back()->details.Find("step_name")->text, "FirstPiece");
}

TEST_F(ResumedAt, TheFirstDrawGivesBothPiecesToTheTutorialCarThenDrawsAreRandomAgain) {
  Launch("FirstDraw");
  GachaManager& gacha = *GachaManager::Instance();
  CharacterObject* forced = gacha.ForcedCharacter();
  ASSERT_NE(forced, nullptr);
  EXPECT_EQ(forced->PiecesRequired(), 2) << "the two-piece tutorial car";
  EXPECT_FALSE(forced->IsUnlocked());
  InGameHUDPanel& hud = *PanelManager::Instance()->GetPanel<InGameHUDPanel>();
  EXPECT_TRUE(hud.pauseButton->GetSceneObject().ActiveSelf()) << "runs have their buttons back";

  // The draw the player buys on the gacha screen.
  PlayerManager::Instance()->PlayerCoins().SetValue(100);
  PanelManager::Instance()->ShowPanel<GachaPurchasePanel>();
  scene->run.Step(20);
  scene->Click("GachaBuyButton", 70);
  const auto& draw = PanelManager::Instance()->GetPanel<GachaPurchasePanel>()->Pieces();
  ASSERT_EQ(draw.size(), 2u);
  std::set<int> pieces;
  for (const auto& info : draw) {
    EXPECT_EQ(info.character, forced);
    EXPECT_NE(info.unlockType, GachaPieceUnlockType::DuplicatePiece);
    pieces.insert(info.pieceNumber);
  }
  EXPECT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(forced->IsUnlocked());
  EXPECT_EQ(Current(), "FirstPiece") << "the purchase completed the step";

  EXPECT_EQ(gacha.ForcedCharacter(), nullptr);
  std::set<const CharacterObject*> drawn;
  for (int i = 0; i < 5; ++i)
    for (const auto& info : gacha.OpenGacha(2)) drawn.insert(info.character);
  EXPECT_GT(drawn.size(), 1u) << "the draws spread over the collection again";
}

}  // namespace
