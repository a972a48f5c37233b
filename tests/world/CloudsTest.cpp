/*
 * Checks the cloud wall that chases the car: where it waits, where a run places it, how fast it
 * closes in and when it stands still. The wall's row is its local z, and frames last 1/60 s, so
 * the expected rows can be worked out exactly.
 */
#include <gtest/gtest.h>

#include "tests/world/GameTestFixture.h"

using gametest::Session;

TEST(CloudsTest, WallWaitsParkedUntilTheCarMovesThenStartsFortyRowsBehind) {
  Session session;
  Game& game = session.Begin();
  Clouds& clouds = *session.clouds;
  EXPECT_FLOAT_EQ(clouds.Row(), -1e10f);  // parked by the reset
  session.engine.StepFrames(30);
  EXPECT_FLOAT_EQ(clouds.Row(), -1e10f);  // menu: nothing moves

  session.MoveCarTo(20);
  game.StartGame();
  game.TriggerGameStart();
  EXPECT_FLOAT_EQ(clouds.Row(), 20.0f - 40.0f);
  game.RestartGame();
  EXPECT_FLOAT_EQ(clouds.Row(), -1e10f);
}

TEST(CloudsTest, SpeedGrowsOneRowPerSecondForEveryRowOfLeadBeyondTwenty) {
  Session session;
  Clouds& clouds = *session.clouds;
  session.Begin();
  clouds.GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, 100.0f));
  struct Case {
    float car, speed;
  };
  // With the wall on row 100, speed is 1 plus the lead beyond 20, never below 1: car 125 leads by
  // 25, giving 6, and 160.5 gives 41.5. A car behind the wall, on 90, still gets 1.
  for (const Case& c : {Case{125, 6}, Case{120, 1}, Case{110, 1}, Case{90, 1}, Case{160.5f, 41.5f}})
    EXPECT_FLOAT_EQ(clouds.Speed(c.car), c.speed) << "car on row " << c.car;
}

TEST(CloudsTest, WallMovesOnGameTimeOnlyWhilePlaying) {
  Session session;
  Game& game = session.Begin();
  Clouds& clouds = *session.clouds;
  session.MoveCarTo(60);
  game.StartGame();
  game.TriggerGameStart();  // wall at row 20, 40 behind: 1 + 20 rows per second
  session.engine.StepFrames(1);
  EXPECT_NEAR(clouds.Row(), 20.0f + 21.0f / 60.0f, 1e-4f);

  // Time stopped (pause screen): no movement.
  const float paused = clouds.Row();
  engine::Time::SetTimeScale(0.0f);
  session.engine.StepFrames(10);
  EXPECT_FLOAT_EQ(clouds.Row(), paused);
  engine::Time::SetTimeScale(1.0f);

  // Time runs at normal scale again here, so it is the end of play that holds the wall.
  game.Die();
  const float crashed = clouds.Row();
  session.engine.StepFrames(10);
  EXPECT_FLOAT_EQ(clouds.Row(), crashed);
}
