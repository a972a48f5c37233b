// The hand hint over the player's car in the shipped Main scene: when it shows, where it
// swipes, and that a move sends it away.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "play/Player.h"
#include "screens/tutorial/FTUHandManager.h"
#include "screens/tutorial/FTUManager.h"
#include "tests/screens/MenuSceneFixture.h"
#include "world/Game.h"

namespace {

class HandHint : public screenstest::MenuScene {
 protected:
  // A new install: the first run starts at once, the car waiting for its first move.
  HandHint() : MenuScene(testsupport::MainSceneRun::Profile::FirstLaunch) {
    Player::Instance()->SetInvulnerable(true);  // the hints, not the traffic
    hints = Find("FTUHand").GetComponent<FTUHandManager>();
  }
  engine::Transform& Hand() { return *hints->hand; }
  bool Shown() { return hints->IsHandVisible(); }
  /// Steps `seconds`, true when the hand showed on any frame.
  bool ShowsWithin(float seconds) {
    bool shown = false;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      run.Step(1);
      shown = shown || Shown();
    }
    return shown;
  }
  /// Steps until the hand shows (at most `seconds`); the seconds it took, or -1.
  float SecondsUntilShown(float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      run.Step(1);
      if (Shown()) return static_cast<float>(frame + 1) / 60.0f;
    }
    return -1.0f;
  }
  /// Where the hand travels over its next `frames` frames.
  engine::Vector3 Travel(int frames) {
    const engine::Vector3 from = Hand().Position();
    run.Step(frames);
    return Hand().Position() - from;
  }
  bool FirstSwipeDone() { return FTUManager::Instance()->IsStepCompleted(*FTUManager::Instance()->Steps()[1]); }

  FTUHandManager* hints = nullptr;
};

TEST_F(HandHint, AMoveWithinTwoSecondsMeansNoSwipeUpHint) {
  ASSERT_NE(hints, nullptr);
  EXPECT_FALSE(ShowsWithin(1.5f));
  Key(engine::KeyCode::UpArrow, 1);
  ASSERT_TRUE(Game::Instance()->IsPlaying());
  EXPECT_TRUE(FirstSwipeDone()) << "the first move is the tutorial's first swipe";
  EXPECT_EQ(hints->CurrentState(), FTUHandManager::FTUState::PlayLeft);
  EXPECT_FALSE(ShowsWithin(5.5f)) << "6 s of quiet after the first move";
}

TEST_F(HandHint, TheCarWaitingShowsSwipeUpThenSwipeLeftSixSecondsAfterTheFirstMove) {
  const float firstHint = SecondsUntilShown(3.0f);
  EXPECT_NEAR(firstHint, 2.0f, 0.1f) << "the swipe up, 2 s into the run";
  const engine::Vector3 car = Player::Instance()->GetTransform().Position();
  EXPECT_NEAR(Hand().Position().x, car.x + 1.0f, 0.01f);
  EXPECT_NEAR(Hand().Position().y, car.y + 2.0f, 0.01f);
  run.Step(20);  // grown
  const engine::Vector3 up = Travel(30);
  EXPECT_GT(up.z, 1.0f);
  EXPECT_NEAR(up.x, 0.0f, 0.01f);
  run.Step(60);
  EXPECT_NEAR(SecondsUntilShown(1.5f), 2.0f - 110.0f / 60.0f, 0.05f) << "again 2 s after the last one began";

  Key(engine::KeyCode::UpArrow, 20);
  EXPECT_FALSE(Shown()) << "a move sends the hand away within 0.3 s";
  EXPECT_TRUE(FirstSwipeDone());
  EXPECT_NEAR(SecondsUntilShown(7.0f), 6.0f - 20.0f / 60.0f, 0.1f) << "the swipe left, 6 s after the move";
  run.Step(20);
  const engine::Vector3 left = Travel(30);
  EXPECT_LT(left.x, -1.0f);
  EXPECT_NEAR(left.z, 0.0f, 0.01f);

  // The second move (turning round) ends the hints for this run.
  Key(engine::KeyCode::DownArrow, 20);
  EXPECT_EQ(hints->CurrentState(), FTUHandManager::FTUState::Done);
  EXPECT_FALSE(ShowsWithin(10.0f));
}

TEST_F(HandHint, ACrashEndsTheHintsAndTheNextRunStartsThemAgain) {
  Key(engine::KeyCode::UpArrow, 1);
  Player::Instance()->SetInvulnerable(false);
  Game::Instance()->Die();
  EXPECT_FALSE(ShowsWithin(8.0f)) << "no hint over the wreck or the screen after it";
  Game::Instance()->RestartGame();
  run.Step(2);
  Game::Instance()->MainMenuPlay();
  for (int frame = 0; frame < 300 && !Game::Instance()->IsStarted(); ++frame) run.Step(1);
  ASSERT_TRUE(Game::Instance()->IsStarted());
  EXPECT_EQ(hints->CurrentState(), FTUHandManager::FTUState::PlayUp);
  EXPECT_NEAR(SecondsUntilShown(3.0f), 2.0f, 0.1f);
}

// A returning player's run left for the menu before the first move.
class HandHintReturning : public screenstest::MenuScene {};

TEST_F(HandHintReturning, TheMenuButtonBeforeTheFirstMoveLeavesNoHintOverTheGarage) {
  FTUHandManager* hints = Find("FTUHand").GetComponent<FTUHandManager>();
  Key(engine::KeyCode::Return);
  for (int frame = 0; frame < 150 && !Game::Instance()->IsStarted(); ++frame) run.Step(1);
  ASSERT_TRUE(Game::Instance()->IsStarted());
  run.Step(60);  // the doors have opened
  EXPECT_EQ(hints->CurrentState(), FTUHandManager::FTUState::PlayUp) << "every run has the hints";
  Click("MainMenuButton", 10);
  ASSERT_FALSE(Game::Instance()->IsStarted());
  for (int frame = 0; frame < 8 * 60; ++frame) {
    run.Step(1);
    ASSERT_FALSE(hints->IsHandVisible()) << "frame " << frame << " of the menu";
  }
}

}  // namespace
