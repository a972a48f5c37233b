#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Report.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "world/Game.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "foundation/BWPlayerPrefs.h"
#include "play/Player.h"
#include "play/autopilot/Autopilot.h"
#include "play/autopilot/AutopilotPlanner.h"
#include "scenes/GameScenes.h"
#include "services/audio/BWAudioManager.h"
#include "tests/play/VehicleTrack.h"
#include "tests/support/MainSceneRun.h"
#include "world/Grid.h"

using vehicletest::Row;
using vehicletest::VehicleTrack;

namespace {

// A drawn road for the planner, pellets where the drawing has 'o'.
class PlannerTrack : public VehicleTrack {
 public:
  explicit PlannerTrack(const std::vector<std::string>& rows) : VehicleTrack(rows) {
    pellet =
        &engine::SceneObject::CreateTemplate("Pellet", [](engine::SceneObject& o) { o.AddComponent<Poolable>(); });
    pellet->SetTag("Pellet");
    for (int line = 0; line < static_cast<int>(rows.size()); ++line)
      for (int x = 0; x < static_cast<int>(rows[line].size()); ++x)
        if (rows[line][x] == 'o') {
          const ::Point at(x, static_cast<int>(rows.size()) - 1 - line);
          GridCell& cell = game->GetGrid()[at];
          cell.pickup = ObjectPool::Spawn(pellet->GetComponent<Poolable>(), static_cast<engine::Vector3>(at), root);
          cell.pickupKind = PickupType::Pellet;
        }
    goalRow = static_cast<int>(rows.size()) - 1;
  }

  ::Point Choose(::Point at, ::Point heading = Point::zero) {
    planner.BuildDistanceField(game->GetGrid(), 0, goalRow);
    AutopilotPlanner::Situation situation;
    situation.cell = at;
    situation.heading = heading;
    return planner.Choose(game->GetGrid(), situation);
  }

  engine::SceneObject* pellet = nullptr;
  AutopilotPlanner planner;
  int goalRow = 0;
};

}  // namespace

TEST(AutopilotTest, ThePlannerTakesTheSideWithPelletsWhenBothLeadOn) {
  PlannerTrack track({Row("#########"), Row("#.......#"), Row("#.......#"), Row("oooo#####")});
  EXPECT_EQ(track.Choose({4, 0}), Point::left);
}

TEST(AutopilotTest, ThePlannerLeavesAPocketForTheRoadThatLeadsUp) {
  // The right branch climbs higher but ends; only the left one reaches the top row.
  PlannerTrack track({Row("#........"), Row("#.......#"), Row("#.......#"), Row("#.......#"), Row("#########")});
  EXPECT_EQ(track.Choose({4, 0}), Point::left);
}

TEST(AutopilotTest, ThePlannerTurnsAwayFromAnEnemyComingHeadOnAndTowardsOneItMayEat) {
  PlannerTrack track({Row("...#..."), Row("...#..."), Row("...#..."), Row("...#..."), Row("#######"), Row("...#...")});
  AutopilotPlanner::Threat threat;
  threat.cell = {3, 5};
  threat.heading = Point::down;
  track.planner.AddThreat(threat);
  EXPECT_NE(track.Choose({3, 1}, Point::up), Point::up);

  track.planner.ClearThreats();
  threat.edible = true;
  track.planner.AddThreat(threat);
  EXPECT_EQ(track.Choose({3, 1}, Point::up), Point::up);
}

// The distance field is measured again only when its rows or their roads change: a
// redrawn road changes the choice at once, an unchanged grid is not measured twice.
TEST(AutopilotTest, ThePlannerMeasuresTheRoadsAgainOnlyWhenTheyChange) {
  PlannerTrack track({Row("#........"), Row("#.......#"), Row("#.......#"), Row("#.......#"), Row("#########")});
  EXPECT_EQ(track.Choose({4, 0}), Point::left);
  EXPECT_EQ(track.Choose({4, 0}), Point::left);
  EXPECT_EQ(track.planner.FieldBuilds(), 1);

  // now only the right branch reaches the top row
  track.Draw({Row("........#"), Row("#.......#"), Row("#.......#"), Row("#.......#"), Row("#########")}, 0);
  EXPECT_EQ(track.Choose({4, 0}), Point::right);
  EXPECT_EQ(track.planner.FieldBuilds(), 2);
}

TEST(AutopilotTest, TheBotPlaysTheMainSceneThroughTheKeysTheGiftAndTheGachaAfterACrash) {
  engine::Report::Clear();
  {
    testsupport::MainSceneRun run(7);
    engine::Engine& engine = run.Engine();
    Autopilot::Install(engine);
    int bestRow = 0;
    for (int frame = 0; frame < 60 * 300 && engine::Report::GetInt("play.runs") < 2; ++frame) {
      engine.StepFrames(1);
      if (Player* car = Player::Instance()) bestRow = std::max(bestRow, car->GetPoint().z);
    }
    EXPECT_TRUE(Game::Instance()->IsStarted()) << "the next run started";
    // On the post-game screen the bot tapped the free gift first.
    EXPECT_EQ(engine::Report::GetInt("rewards.giftsClaimed"), 1);
    EXPECT_GE(engine::Report::GetInt("rewards.coins.gifts"), 70);
    EXPECT_LE(engine::Report::GetInt("rewards.coins.gifts"), 120);
    // The first run's coins and the gift pay for a draw on this seed: the garage button,
    // one draw on the gacha screen, and Play from the menu its doors led back to.
    ASSERT_GE(engine::Report::GetInt("play.coins") + engine::Report::GetInt("rewards.coins.gifts"), 100);
    EXPECT_EQ(engine::Report::GetInt("gacha.draws"), 1);
    EXPECT_EQ(engine::Report::GetInt("autopilot.restarts"), 0) << "not Play on the post-game screen";
    EXPECT_EQ(engine::Report::GetInt("autopilot.menuPlays"), 2) << "the first run and the next from the menu";
    EXPECT_EQ(engine::Report::GetInt("play.deaths.Enemy") + engine::Report::GetInt("play.deaths.Clouds"), 1);
    EXPECT_GT(bestRow, 60);
    EXPECT_GT(engine::Report::GetInt("play.pickups.Pellet"), 50);
  }
}

// Seed 5 once had the bot drive back and forth between two cells for most of a run: the
// car, a hair short of a corner's centre, counted the centre beyond as its next one,
// missed its queued turn and headed off the road, and the bot turned it round, again
// and again. Played through the shipped scene, the car's point never falls a whole cell
// behind it, and the bot keeps climbing.
TEST(AutopilotTest, OnSeedFiveTheCarReachesEveryCentreAndTheRowKeepsAdvancing) {
  testsupport::MainSceneRun run(5);
  engine::Engine& engine = run.Engine();
  Autopilot::Install(engine);
  int missedCentres = 0;
  int bestRow = 0;
  for (int frame = 0; frame < 60 * 400; ++frame) {
    engine.StepFrames(1);
    Player* car = Player::Instance();
    if (!car || car->IsCentered()) continue;
    const engine::Vector3 position = car->GetTransform().LocalPosition();
    float dx = std::fabs(position.x - static_cast<float>(car->GetPoint().x));
    dx = std::min(dx, static_cast<float>(Grid::Columns) - dx);
    const float dz = std::fabs(position.z - static_cast<float>(car->GetPoint().z));
    if (dx + dz >= 1.0f) ++missedCentres;
    bestRow = std::max(bestRow, car->GetPoint().z);
  }
  EXPECT_EQ(missedCentres, 0) << "frames with the car a whole cell past its last centre";
  EXPECT_GT(bestRow, 300);
}

namespace {

// A window that loses focus mid-run brings up the pause screen; the bot ends the run
// there with the back key, as a player would, and plays again from the menu.
TEST(AutopilotTest, ThePauseScreenIsEndedWithTheBackKeyAndTheBotPlaysOn) {
  engine::Report::Clear();
  testsupport::MainSceneRun run(7);
  engine::Engine& engine = run.Engine();
  Autopilot::Install(engine);
  Game* game = nullptr;
  for (int frame = 0; frame < 600 && !(game && game->IsPlaying()); ++frame) {
    engine.StepFrames(1);
    game = Game::Instance();
  }
  ASSERT_TRUE(game && game->IsPlaying());
  engine.SendApplicationFocus(false);
  engine.StepFrames(5);
  ASSERT_EQ(engine::Time::TimeScale(), 0.0f) << "paused";
  for (int frame = 0; frame < 600 && game->IsStarted(); ++frame) engine.StepFrames(1);
  EXPECT_FALSE(game->IsStarted()) << "the bot ended the run";
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  for (int frame = 0; frame < 600 && !game->IsStarted(); ++frame) engine.StepFrames(1);
  EXPECT_TRUE(game->IsStarted()) << "and played again from the menu";
  EXPECT_EQ(engine::Report::GetInt("autopilot.menuPlays"), 2);
}

}  // namespace
