// The heads-up display and the pause screen over a run of the shipped Main scene.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "foundation/ObjectPool.h"
#include "play/Player.h"
#include "play/powerups/Powerup.h"
#include "play/powerups/PowerupTimer.h"
#include "world/GridCell.h"
#include "world/boosts/Boost.h"
#include "screens/framework/TransitionPanel.h"
#include "screens/framework/BetterButton.h"
#include "screens/hud/InGameHUDPanel.h"
#include "screens/hud/PausePanel.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/postgame/PostGamePanel.h"
#include "tests/screens/MenuSceneFixture.h"
#include "world/Game.h"

namespace {

class HudRun : public screenstest::MenuScene {
 protected:
  InGameHUDPanel& Hud() { return *PanelManager::Instance()->GetPanel<InGameHUDPanel>(); }
  Game& Session() { return *Game::Instance(); }
  /// Play from the menu, until the car takes keys.
  void StartRun() {
    Key(engine::KeyCode::Return);
    for (int frame = 0; frame < 150 && !Session().IsInputEnabled(); ++frame) run.Step(1);
    ASSERT_TRUE(Session().IsInputEnabled());
    // the doors open off the display before its buttons can be tapped
    for (int frame = 0; frame < 150 && TransitionPanel::Instance()->IsShowing(); ++frame) run.Step(1);
  }
  /// The first move of the run.
  void Move() {
    Key(engine::KeyCode::UpArrow, 3);
    ASSERT_TRUE(Session().IsPlaying());
  }
  bool Offered(BetterButton* button) {
    return button && button->GetSceneObject().ActiveInHierarchy() && !button->Hidden();
  }
};

TEST_F(HudRun, TheButtonsComeAndGoOverARun) {
  StartRun();
  EXPECT_TRUE(Offered(Hud().pauseButton)) << "pause shows with the display";
  EXPECT_TRUE(Offered(Hud().mainMenuButton)) << "the way back, before the run gets going";
  Move();
  EXPECT_TRUE(Offered(Hud().pauseButton));
  EXPECT_FALSE(Offered(Hud().mainMenuButton)) << "gone with the first move";
  Session().Die();
  run.Step(2);
  EXPECT_FALSE(Offered(Hud().pauseButton)) << "no pause after the crash";
  // The back key after the crash pauses nothing.
  Key(engine::KeyCode::Escape, 5);
  EXPECT_EQ(Active<PausePanel>(), nullptr);
  run.Step(60);
  EXPECT_NE(Active<PostGamePanel>(), nullptr) << "the run's end brings the post-game screen";
}

TEST_F(HudRun, TheMainMenuButtonGoesBackBeforeTheFirstMove) {
  StartRun();
  Click("MainMenuButton", 10);
  EXPECT_FALSE(Session().IsStarted());
  EXPECT_NE(Active<MainMenuPanel>(), nullptr);
}

TEST_F(HudRun, PauseStopsGameTimeResumeGoesOnAndEndRunGoesToTheMenu) {
  StartRun();
  Move();
  Click("PauseButton", 20);
  ASSERT_NE(Active<PausePanel>(), nullptr);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "game time stands still";
  const float gameTime = engine::Time::TimeSinceStart();
  run.Step(30);
  EXPECT_EQ(engine::Time::TimeSinceStart(), gameTime);
  Click("ResumeButton", 30);
  EXPECT_NE(Active<InGameHUDPanel>(), nullptr);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(Session().IsPlaying()) << "the run goes on";

  // The back key pauses; on the pause screen it ends the run.
  Key(engine::KeyCode::Escape, 20);
  ASSERT_NE(Active<PausePanel>(), nullptr);
  Key(engine::KeyCode::Escape, 20);
  EXPECT_FALSE(Session().IsStarted());
  EXPECT_NE(Active<MainMenuPanel>(), nullptr);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(HudRun, LosingFocusPausesARunButNeverTheMenu) {
  engine.SendApplicationFocus(false);
  run.Step(20);
  EXPECT_EQ(Active<PausePanel>(), nullptr) << "nothing pauses in the menu";
  engine.SendApplicationFocus(true);
  StartRun();
  Move();
  engine.SendApplicationFocus(false);
  run.Step(20);
  EXPECT_NE(Active<PausePanel>(), nullptr) << "a call comes in: the run pauses";
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  engine.SendApplicationFocus(true);
  Click("ResumeButton", 30);

  // In a tutorial run the pause button is off, and so is pausing.
  Hud().ConfigureForFTU();
  engine.SendApplicationPause(true);
  run.Step(20);
  EXPECT_EQ(Active<PausePanel>(), nullptr);
  Hud().ConfigureForNormal();
}

}  // namespace

namespace {

// A power pellet eaten in the shipped scene: the bar appears with the car's boost name
// and empties; when the power-up ends it goes.
TEST_F(HudRun, ThePowerupBarShowsWhileThePowerupCounts) {
  StartRun();
  Move();
  PowerupTimer& timer = *Hud().powerupTimer;
  EXPECT_FALSE(timer.GetSceneObject().ActiveSelf());
  Game& game = Session();
  Player& car = *Player::Instance();
  GridCell& cell = game.GetGrid()[car.GetPoint()];
  cell.pickup = ObjectPool::Spawn(game.Placement().powerPelletTemplate, car.GetTransform().LocalPosition(),
                                  &game.GetSceneObject());
  cell.pickupKind = PickupType::Powerup;
  car.CollectPickup(cell);
  run.Step(30);
  ASSERT_TRUE(timer.GetSceneObject().ActiveSelf()) << "the bar shows while the power-up counts";
  const Boost* boost = Characters().SelectedCharacter()->ActiveBoost();
  EXPECT_EQ(timer.PowerupName(), boost->BoostName());
  const auto* name = timer.GetSceneObject().FindChild("Name")->GetComponent<engine::Text>();
  EXPECT_EQ(name->GetText(), boost->BoostName());
  const float early = timer.FillAmount();
  run.Step(60);
  EXPECT_LT(timer.FillAmount(), early) << "and empties";
  for (int frame = 0; frame < 60 * 30 && timer.GetSceneObject().ActiveSelf(); ++frame) run.Step(1);
  EXPECT_FALSE(timer.GetSceneObject().ActiveSelf()) << "gone when it ends";
}

}  // namespace
