// Enemy cars driving on small roads frame by frame: being eaten, charging, sleeping,
// leaving the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/Report.h"
#include "play/autopilot/Autopilot.h"
#include "engine/physics/Collider.h"
#include "play/enemies/ChargeEnemy.h"
#include "play/enemies/DumbEnemy.h"
#include "play/enemies/SleepEnemy.h"
#include "play/enemies/TeethEnemy.h"
#include "tests/play/EnemyFixture.h"
#include "tests/support/MainSceneRun.h"
#include "world/Game.h"
#include "world/scenery/Clouds.h"
#include "world/Tag.h"

using enemytest::EnemyTrack;
using enemytest::Row;

namespace {

constexpr int FramesPerSecond = 60;

float X(const Vehicle& car) { return car.GetTransform().LocalPosition().x; }
float Z(const Vehicle& car) { return car.GetTransform().LocalPosition().z; }

// A straight road up column 5 over `rows` rows, with a side road to the right at row `junction`.
std::vector<std::string> Column5(int rows, int junction) {
  std::vector<std::string> lines;
  for (int z = rows - 1; z >= 0; --z) lines.push_back(Row(z == junction ? ".....####" : ".....#"));
  return lines;
}

/// An object with the given tag and a collider, to hand to OnBeginContact.
engine::Collider& Toucher(const std::string& tag) {
  engine::SceneObject& object = engine::SceneObject::Create("Toucher");
  object.SetTag(tag);
  return object.AddComponent<engine::BoxCollider>();
}

}  // namespace

TEST(EnemyScenarioTest, EatenEnemyStandsThenFleesDownAtSpeedTen) {
  EnemyTrack track(Column5(40, 20), {5, 0});
  auto& enemy = track.Spawn<TeethEnemy>({5, 30}, 3.0f);
  track.track.Play();
  ASSERT_TRUE(track.Listed(enemy));
  const std::int64_t eaten = engine::Report::GetInt("enemies.eaten.TeethEnemy");

  enemy.OnBeginContact(Toucher(std::string(Tag::Weapon)));
  EXPECT_TRUE(enemy.IsDead());
  EXPECT_FALSE(track.Listed(enemy));
  EXPECT_EQ(enemy.GetSceneObject().Layer(), Layer::EnemyIgnorePlayer);
  EXPECT_TRUE(enemy.GetAnimator()->GetBool("IsDeadEnemy"));
  EXPECT_EQ(engine::Report::GetInt("enemies.eaten.TeethEnemy"), eaten + 1);

  // A second touch while dead changes nothing.
  enemy.OnBeginContact(Toucher(std::string(Tag::Weapon)));
  EXPECT_EQ(engine::Report::GetInt("enemies.eaten.TeethEnemy"), eaten + 1);

  const float z0 = Z(enemy);
  track.track.engine.StepFrames(40);  // 0.67 s: still standing
  EXPECT_FLOAT_EQ(Z(enemy), z0);

  track.track.engine.StepFrames(2 + FramesPerSecond);  // stood out, then one second at 10 cells/s
  EXPECT_NEAR(Z(enemy), z0 - 10.0f, 0.25f);
  // Past the junction at row 20 it kept going down (down is straight on there).
  track.track.engine.StepFrames(FramesPerSecond / 2);
  EXPECT_NEAR(Z(enemy), z0 - 15.0f, 0.25f);
  EXPECT_FLOAT_EQ(X(enemy), 5.0f);
  EXPECT_FALSE(track.track.log.Contains("Error while"));
}

TEST(EnemyScenarioTest, ChargerChargesAlongAnOpenRoadOnlyWhenNothingIsInBetween) {
  struct Case {
    const char* name;
    const char* road;
    bool charges;
  };
  for (const Case& c : {Case{"open road", "..#########", true}, Case{"gap in the road", "..#.#######", false}}) {
    SCOPED_TRACE(c.name);
    EnemyTrack track({Row(c.road)}, {4, 0});
    auto& charger = track.Spawn<ChargeEnemy>({2, 0}, 30.0f);
    charger.Face(::Point::zero);
    track.track.Play();
    track.track.engine.StepFrames(2);
    if (!c.charges) {
      EXPECT_EQ(charger.GetPoint(), ::Point(2, 0));
      EXPECT_EQ(charger.Direction(), ::Point::zero);
      continue;
    }
    EXPECT_EQ(charger.Direction(), ::Point::right);
    // Straight through to the end of the road, where the cooldown starts.
    track.track.engine.StepFrames(20);
    EXPECT_EQ(charger.GetPoint(), ::Point(10, 0));
    EXPECT_EQ(charger.Direction(), ::Point::zero);
    EXPECT_GT(charger.ChargeCooldownTimer(), 0.0f);
    EXPECT_EQ(charger.Priority(), (std::array<int, 3>{0, 0, 0}));  // a living charger never decides
    // After the cooldown it sees the player back to the left and charges again.
    track.track.engine.StepFrames(FramesPerSecond / 2 + 2);
    EXPECT_EQ(charger.Direction(), ::Point::left);
  }
}

TEST(EnemyScenarioTest, ChargerIgnoresThePlayerWhileUndetectingScaredOrSlowed) {
  for (int state = 0; state < 3; ++state) {
    EnemyTrack track({Row("..#########")}, {6, 0});
    auto& charger = track.Spawn<ChargeEnemy>({2, 0}, 30.0f);
    charger.Face(::Point::zero);
    if (state == 0) charger.SetCantDetectPlayer(true);
    if (state == 1) charger.SetScared(true);
    if (state == 2) charger.SetSlowed(true);
    track.track.Play();
    track.track.engine.StepFrames(10);
    EXPECT_EQ(charger.GetPoint(), ::Point(2, 0)) << state;
  }
}

TEST(EnemyScenarioTest, SleeperWakesOnlyWhenThePlayerComesBackIntoRange) {
  EnemyTrack track(Column5(60, -1), {5, 30});
  auto& sleeper = track.Spawn<SleepEnemy>({5, 10}, 30.0f);
  engine::SceneObject& zzz = engine::SceneObject::Create("Zzz", &sleeper.GetSceneObject());
  sleeper.asleepObject = &zzz;
  sleeper.OnSpawn();  // again, now with its sleep effect
  track.track.Play();
  EXPECT_TRUE(sleeper.IsAsleepShown());

  track.track.engine.StepFrames(FramesPerSecond);
  EXPECT_EQ(sleeper.GetPoint(), ::Point(5, 10));  // the player is far: asleep

  track.player->Place({5, 13});  // within 5: wakes after 0.75 s
  track.track.engine.StepFrames(1);
  EXPECT_TRUE(sleeper.GetAnimator()->IsTriggerSet("Wake"));
  EXPECT_FALSE(sleeper.IsAsleepShown());
  track.track.engine.StepFrames(40);
  EXPECT_EQ(sleeper.GetPoint(), ::Point(5, 10));
  track.track.engine.StepFrames(8);
  EXPECT_NE(sleeper.Direction(), ::Point::zero);

  // It chases through 10 to 19 cells, then stops and sleeps again; the player keeps
  // two cells ahead of it all the while, so it never leaves the sleeper's range.
  for (int frame = 0; frame < 3 * FramesPerSecond; ++frame) {
    track.player->Place(sleeper.GetPoint() + ::Point(0, 2));
    track.track.engine.StepFrames(1);
  }
  EXPECT_EQ(sleeper.Direction(), ::Point::zero);
  EXPECT_TRUE(sleeper.IsAsleepShown());
  const int moves = sleeper.decisions - 1;  // the wake-up decides once where it stands
  EXPECT_GE(moves, 10);
  EXPECT_LE(moves, 19);

  // The player still near it: it stays asleep.
  const ::Point bed = sleeper.GetPoint();
  track.track.engine.StepFrames(2 * FramesPerSecond);
  EXPECT_EQ(sleeper.GetPoint(), bed);
  EXPECT_LE(sleeper.WakeUpTimer(), 0.0f);  // no wake-up counting
  EXPECT_TRUE(sleeper.IsAsleepShown());

  // Away and back: awake again.
  track.player->Place(bed + ::Point(0, 8));
  track.track.engine.StepFrames(1);
  track.player->Place(bed + ::Point(0, 2));
  track.track.engine.StepFrames(FramesPerSecond);
  EXPECT_NE(sleeper.GetPoint(), bed);
}

TEST(EnemyScenarioTest, SpeedFollowsTheEnemyStates) {
  EnemyTrack track({Row("..####")});
  auto& enemy = track.Spawn<DumbEnemy>({2, 0}, 5.0f);
  EXPECT_FLOAT_EQ(enemy.Speed(), 5.0f);
  enemy.SetSlowed(true);
  EXPECT_FLOAT_EQ(enemy.Speed(), 2.0f);
  enemy.SetStopped(true);
  EXPECT_FLOAT_EQ(enemy.Speed(), 0.0f);
  enemy.Die();
  EXPECT_FLOAT_EQ(enemy.Speed(), 0.0f);  // standing dead
  track.track.engine.StepFrames(43);
  EXPECT_FLOAT_EQ(enemy.Speed(), 10.0f);  // fleeing, whatever else holds
}

TEST(EnemyScenarioTest, DespawnTakesTheEnemyOffTheListAndClearsItsStates) {
  EnemyTrack track({Row("..####")});
  auto& alive = track.Spawn<DumbEnemy>({2, 0});
  auto& dead = track.Spawn<DumbEnemy>({3, 0});
  ASSERT_TRUE(track.Listed(alive) && track.Listed(dead));
  alive.SetScared(true);
  alive.SetStopped(true);
  alive.SetHasBeenJumpedByPlayer(true);
  dead.SetSweep(true);
  dead.Die();
  EXPECT_TRUE(dead.PersistentSweep());
  EXPECT_FALSE(track.Listed(dead));

  ObjectPool::Despawn(&alive);
  ObjectPool::Despawn(&dead);
  EXPECT_TRUE(track.track.game->Enemies().empty());
  EXPECT_FALSE(alive.IsScared() || alive.IsStopped() || alive.HasBeenJumpedByPlayer());
  EXPECT_FALSE(dead.IsDead() || dead.Sweep() || dead.PersistentSweep());
  EXPECT_EQ(dead.DeadTimer(), 0.0f);
  // The dead one was already off the list: no second removal to complain about.
  EXPECT_FALSE(track.track.log.Contains("Error while"));
}

TEST(EnemyScenarioTest, AJumpedEnemyStandsBriefly) {
  EnemyTrack track({Row("..######")});
  auto& enemy = track.Spawn<DumbEnemy>({2, 0});
  enemy.GetSceneObject().SetTag(std::string(Tag::Untagged));
  enemy.OnBeginContact(Toucher(std::string(Tag::Player)));
  EXPECT_FLOAT_EQ(enemy.StopTimer(), 0.75f);
  EXPECT_FLOAT_EQ(enemy.Speed(), 0.0f);
}

// The cloud wall takes every enemy car it reaches, through the contacts of the shipped
// scene: the live enemies stay a handful while the bot plays, and none is left inside
// or behind the wall (they would come back out of it, and every power-up would walk
// an ever longer list).
TEST(EnemyScenarioTest, TheCloudWallRemovesTheEnemiesItReachesInTheShippedScene) {
  testsupport::MainSceneRun run(3);
  Autopilot::Install(run.Engine());
  std::size_t mostAlive = 0;
  int caughtByTheWall = 0;
  const std::int64_t placedBefore = engine::Report::GetInt("world.enemiesPlaced.DumbEnemy");
  for (int frame = 0; frame < 150 * FramesPerSecond; ++frame) {
    run.Step(1);
    Game& game = *Game::Instance();
    mostAlive = std::max(mostAlive, game.Enemies().size());
    const float wall = game.GetClouds()->Row();
    for (const Poolable* poolable : game.Enemies()) {
      const auto& enemy = static_cast<const Enemy&>(*poolable);
      // One frame's drive (the contact comes in the next frame's physics step) and a
      // little more: deeper than that, the wall has missed it.
      if (enemy.GetTransform().LocalPosition().z < wall - 2.0f) ++caughtByTheWall;
      EXPECT_TRUE(enemy.GetSceneObject().ActiveSelf()) << "a listed enemy is a live one";
    }
  }
  EXPECT_GT(engine::Report::GetInt("world.enemiesPlaced.DumbEnemy"), placedBefore) << "enemies did come";
  EXPECT_EQ(caughtByTheWall, 0) << "enemy-frames inside or behind the wall";
  EXPECT_LE(mostAlive, 12u);
}
