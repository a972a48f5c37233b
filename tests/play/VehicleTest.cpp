/*
 * Drives a test car over hand-drawn road grids and checks its position, heading and recorded hooks
 * after a known number of fixed frames. Tests spawn the car on a VehicleTrack, set its heading
 * directly or queue a turn, then step the engine; the car covers ground only once Play has put the
 * session into its playing state. Row strings list the highest row first, so the last one is row 0
 * and heading up raises z. Tests that look at animation or materials also give the car a pooled
 * rig, built here from a template.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "play/visuals/MaterialSwapper.h"
#include "tests/play/VehicleTrack.h"

using vehicletest::Row;
using vehicletest::TestCar;
using vehicletest::VehicleTrack;

namespace {

// One frame at the fixed step is 1/60 s: a speed of 60 is one cell per frame.
constexpr float CellPerFrame = 60.0f;

// Declares the parameters by name and type but adds no transitions. With a single state and
// nothing to consume them, triggers set by a car stay set until a test reads or resets them.
std::shared_ptr<engine::AnimatorController> CarController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->source = "test car";
  using T = engine::AnimatorParameterType;
  for (auto [name, type] : {std::pair{"IsDriving", T::Bool},
                            {"IsDead", T::Bool},
                            {"TurnLeft", T::Trigger},
                            {"Turn180", T::Trigger},
                            {"TurnRight", T::Trigger},
                            {"Jump", T::Trigger}})
    controller->parameters.push_back({name, type});
  controller->states.push_back({"Idle"});
  controller->defaultState = 0;
  return controller;
}

// A car model with an animator and a flashing body.
Poolable* RigTemplate(const std::string& name, float scale = 1.0f) {
  // The builder lambda assembles the parts, while the scale is put on the finished template
  // afterwards. A model spawned from it must carry that scale too, which the SetRig test checks
  // with 1.5.
  engine::SceneObject& rig = engine::SceneObject::CreateTemplate(name, [](engine::SceneObject& o) {
    o.AddComponent<Poolable>();
    o.AddComponent<engine::Animator>().SetController(CarController());
    engine::SceneObject& body = engine::SceneObject::Create("Body", &o);
    body.AddComponent<engine::SkinnedMeshRenderer>(engine::MeshBuilder::Box(engine::Vector3(1.0f)),
                                                   std::make_shared<engine::Material>("Paint"));
    // Added after the body, so the renderer whose material it swaps is already in the hierarchy.
    o.AddComponent<MaterialSwapper>();
  });
  rig.GetTransform().SetLocalScale(engine::Vector3(scale));
  return rig.GetComponent<Poolable>();
}

// Positions are in cells, so 13.0 is the centre of column 13 and 13.5 lies half-way to column 14.
// The z helper reads rows the same way.
float X(const Vehicle& car) { return car.GetTransform().LocalPosition().x; }
float Z(const Vehicle& car) { return car.GetTransform().LocalPosition().z; }

}  // namespace

// ---------------------------------------------------------------------------------
// Queued turns and reversing
// ---------------------------------------------------------------------------------

TEST(VehicleTest, AQueuedTurnWaitsForTheFirstCentreWhoseRoadContinuesThatWay) {
  // Five lines give rows 4 down to 0, which puts the second line at row 3. Column 13 is the only
  // road until there, so a right turn asked for at row 0 has to survive two centres that cannot
  // take it.
  VehicleTrack track({Row(".............#"),
                      Row(".............####"),  // row 3: the road turns right here
                      Row(".............#"), Row(".............#"), Row(".............#")});
  TestCar& car = track.Spawn({13, 0});
  track.Play();
  car.SetDirectionNow(Point::up);
  car.Queue(Point::right);

  track.engine.StepFrames(2);  // rows 1 and 2: no road to the right yet
  EXPECT_EQ(car.GetPoint(), Point(13, 2));
  EXPECT_EQ(car.Direction(), Point::up);
  EXPECT_EQ(car.QueuedDirection(), Point::right);

  track.engine.StepFrames(1);  // row 3 reached; the turn is taken on the next pass
  track.engine.StepFrames(1);
  EXPECT_EQ(car.Direction(), Point::right);
  EXPECT_EQ(car.GetPoint(), Point(14, 3));
  // Taking the turn uses up the request. If it stayed queued, the car could turn again at a later
  // centre without new input.
  EXPECT_EQ(car.QueuedDirection(), Point::zero);
  EXPECT_EQ(car.turns, 1);
  EXPECT_EQ(car.DirectionIndex(), 1);
}

TEST(VehicleTest, AFastCarTurnsAtTheJunctionWithinTheSameFrame) {
  // Four lines give rows 3 down to 0, so the side road is at row 2, one cell above the start. The
  // car has 2.5 cells to spend in the frame and must split them around the corner.
  VehicleTrack track({Row(".............#"), Row(".............####"), Row(".............#"), Row(".............#")});
  TestCar& car = track.Spawn({13, 1}, 2.5f * CellPerFrame);
  track.Play();
  car.SetDirectionNow(Point::up);
  car.Queue(Point::right);
  track.engine.StepFrames(1);
  // One cell up to the junction at row 2, then 1.5 cells right.
  EXPECT_NEAR(Z(car), 2.0f, 1e-4f);
  EXPECT_NEAR(X(car), 14.5f, 1e-4f);
  EXPECT_EQ(car.GetPoint(), Point(14, 2));
  // The junction is recorded once although the car both arrives and turns there. The last half
  // cell beyond column 14 reaches no further centre, so it adds no entry.
  EXPECT_EQ(car.centres, (std::vector<Point>{{13, 2}, {14, 2}}));
}

TEST(VehicleTest, BetweenCentresAReverseIsTakenAtOnceAndAPerpendicularTurnWaits) {
  // The crossroad is at row 3, which this drive never reaches. At half a cell per frame the car
  // stands at 0.5, 1.0 and 1.5 after the first three frames, alternating between centres and the
  // gaps between them.
  VehicleTrack track({Row("..."), Row("###"), Row(".#."), Row(".#."), Row(".#.")});
  Poolable* rig = RigTemplate("Rig");
  TestCar& car = track.Spawn({1, 0}, 0.5f * CellPerFrame);
  car.SetRig(rig);
  track.Play();
  car.SetDirectionNow(Point::up);
  track.engine.StepFrames(1);  // half-way to row 1
  ASSERT_FALSE(car.IsCentered());

  car.Queue(Point::right);
  track.engine.StepFrames(1);  // arrives at row 1 (no right turn there): still queued
  track.engine.StepFrames(1);
  EXPECT_EQ(car.Direction(), Point::up);
  EXPECT_EQ(car.QueuedDirection(), Point::right);
  EXPECT_NEAR(Z(car), 1.5f, 1e-4f);

  // Overwrites the right turn that is still waiting. A reverse needs no junction, since the road
  // just driven is known to be there, so it takes effect at 1.5 and the same frame already carries
  // the car back to 1.0.
  car.Queue(Point::down);
  track.engine.StepFrames(1);
  EXPECT_EQ(car.Direction(), Point::down);
  EXPECT_TRUE(car.GetAnimator()->IsTriggerSet("Turn180"));
  EXPECT_FALSE(car.GetAnimator()->IsTriggerSet("TurnRight"));
  EXPECT_NEAR(Z(car), 1.0f, 1e-4f);
  // Indices run clockwise from up: 0 up, 1 right, 2 down, 3 left. Going from 0 to 2 is two quarter
  // turns, hence the Turn180 trigger above.
  EXPECT_EQ(car.DirectionIndex(), 2);
}

// What counts is the number of clockwise quarter turns, taken round the circle of four: one plays
// the right turn, two the reversal, three the left turn. From 3 to 0 is therefore one step right
// and from 0 to 3 is three steps, a left turn, although the plain differences are -3 and 3.
TEST(VehicleTest, TurnAnimationsFollowTheQuarterTurnsBetweenIndices) {
  VehicleTrack track({Row("#")});
  Poolable* rig = RigTemplate("Rig");
  TestCar& car = track.Spawn({0, 0});
  car.SetRig(rig);
  engine::Animator& animator = *car.GetAnimator();
  struct Case {
    int from, to;
    const char* trigger;
  };
  for (const Case& c : {Case{0, 1, "TurnRight"}, Case{3, 0, "TurnRight"}, Case{1, 3, "Turn180"},
                        Case{2, 1, "TurnLeft"}, Case{0, 3, "TurnLeft"}}) {
    // Triggers outlast the case that set them, so they are cleared first; otherwise the second
    // case would still see the first one's trigger.
    for (const char* name : {"TurnLeft", "Turn180", "TurnRight"}) animator.ResetTrigger(name);
    car.PlayTurnAnimation(c.from, c.to);
    for (const char* name : {"TurnLeft", "Turn180", "TurnRight"})
      EXPECT_EQ(animator.IsTriggerSet(name), std::string(name) == c.trigger) << c.from << "->" << c.to << " " << name;
  }
  for (const char* name : {"TurnLeft", "Turn180", "TurnRight"}) animator.ResetTrigger(name);
  // An unchanged index is no turn, so neither side trigger may be set.
  car.PlayTurnAnimation(2, 2);
  EXPECT_FALSE(animator.IsTriggerSet("TurnLeft") || animator.IsTriggerSet("TurnRight"));
}

// ---------------------------------------------------------------------------------
// Centres, dead ends and budgets
// ---------------------------------------------------------------------------------

TEST(VehicleTest, ADeadEndStopsTheCarExactlyOnTheLastCentre) {
  // At 0.7 cells per frame the car stands at 0.7, then 1.4; a third full step would end at 2.1,
  // past the last road cell. That step has to be cut at 2.0 and the rest of its distance dropped.
  VehicleTrack track({Row(".#"), Row(".#"), Row(".#")});
  Poolable* rig = RigTemplate("Rig");
  TestCar& car = track.Spawn({1, 0}, 0.7f * CellPerFrame);
  car.SetRig(rig);
  track.Play();
  car.SetDirectionNow(Point::up);
  track.engine.StepFrames(1);
  EXPECT_TRUE(car.GetAnimator()->GetBool("IsDriving"));

  // Far more frames than the drive needs, so that the stopped car is stepped several more times.
  // The single wall hit below shows that standing at the dead end does not report it again.
  track.engine.StepFrames(10);
  EXPECT_EQ(car.GetPoint(), Point(1, 2));
  EXPECT_TRUE(car.IsCentered());
  EXPECT_FLOAT_EQ(Z(car), 2.0f);
  EXPECT_EQ(car.Direction(), Point::zero);
  EXPECT_EQ(car.hitWalls, 1);
  EXPECT_FALSE(car.GetAnimator()->GetBool("IsDriving"));
  EXPECT_EQ(car.centres.size(), 2u);  // rows 1 and 2, each once
}

TEST(VehicleTest, TwoAndAHalfCellsInOneFramePassTwoCentres) {
  VehicleTrack track({Row("#"), Row("#"), Row("#"), Row("#"), Row("#")});
  TestCar& car = track.Spawn({0, 0}, 2.5f * CellPerFrame);
  track.Play();
  car.SetDirectionNow(Point::up);
  track.engine.StepFrames(1);
  EXPECT_EQ(car.centres, (std::vector<Point>{{0, 1}, {0, 2}}));
  EXPECT_NEAR(Z(car), 2.5f, 1e-4f);
  EXPECT_FALSE(car.IsCentered());
  // The point is the last centre passed and is not rounded from the position; it stays at row 2
  // until the car reaches row 3.
  EXPECT_EQ(car.GetPoint(), Point(0, 2));
}

TEST(VehicleTest, ManySmallStepsCountEachCentreOnce) {
  // 0.1 cells a frame does not sum to whole numbers in floats; each centre must still
  // be reached exactly once.
  VehicleTrack track({Row("#"), Row("#"), Row("#"), Row("#"), Row("#"), Row("#")});
  // 45 frames of 0.1 add up to about 4.5 cells. Ending between rows 4 and 5 keeps rounding from
  // deciding whether a last centre is counted.
  TestCar& car = track.Spawn({0, 0}, 0.1f * CellPerFrame);
  track.Play();
  car.SetDirectionNow(Point::up);
  track.engine.StepFrames(45);
  EXPECT_EQ(car.centres, (std::vector<Point>{{0, 1}, {0, 2}, {0, 3}, {0, 4}}));
}

// Whatever the speed and the column it sets out from, a car reaches every centre on
// its way: steps that land a hair short of a centre, or exactly on it, used to count as
// short, and the car then drove on to the centre beyond, past its turn and off the road.
TEST(VehicleTest, EveryCentreOnTheWayIsReachedAtTheSpeedsOfTheCars) {
  struct Case {
    float speed;
    ::Point direction;
  };
  for (const Case& c :
       {Case{10.0f, Point::left}, Case{10.0f, Point::right}, Case{10.0f, Point::up}, Case{10.0f, Point::down},
        Case{7.0f, Point::left}, Case{7.0f, Point::right}, Case{9.0f, Point::left}, Case{9.0f, Point::right},
        Case{6.0f, Point::left}, Case{15.0f, Point::right}, Case{4.0f, Point::left}}) {
    // A heading without a z part runs along a single row; the others run up or down a column.
    const bool across = c.direction.z == 0;
    // The strip covers 0 to 26, so starting from 3 to 23 leaves three road cells on either side: 3
    // - 3 = 0 and 23 + 3 = 26. Three centres thus fit before the side wrap or a dead end comes
    // into play.
    for (int from = 3; from <= 23; ++from) {
      SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " heading (" << c.direction.x << "," << c.direction.z
                                        << ") from " << from);
      // Either one row with all 27 columns as road, or 27 rows with road only in column 0.
      std::vector<std::string> rows(across ? 1 : 27, across ? Row("###########################") : Row("#"));
      VehicleTrack track(rows);
      TestCar& car = track.Spawn(across ? ::Point(from, 0) : ::Point(0, from), c.speed);
      track.Play();
      car.SetDirectionNow(c.direction);
      // Three cells' drive, and a bit: each centre on the way once, in order.
      track.engine.StepFrames(static_cast<int>(3.5f * 60.0f / c.speed));
      const ::Point start = across ? ::Point(from, 0) : ::Point(0, from);
      EXPECT_GE(car.centres.size(), 3u);
      // Entry i must lie i + 1 cells from the start, so a skipped or repeated centre shifts the
      // list and fails. For a start at 10 heading left, the list has to begin 9, 8, 7.
      for (std::size_t i = 0; i < car.centres.size(); ++i)
        EXPECT_EQ(car.centres[i], start + c.direction * static_cast<int>(i + 1));
    }
  }
}

// The centre hook runs after the point has moved on but before the position is written. A handler
// that clears the direction there ends the step, so the car is logically at row 1 while its
// transform still shows 0.6. Code that stops a car in this hook must not expect the two to agree.
TEST(VehicleTest, AHandlerThatStopsTheCarAtACentreLeavesItShortWithThePointAlreadyThere) {
  VehicleTrack track({Row("#"), Row("#"), Row("#")});
  TestCar& car = track.Spawn({0, 0}, 0.6f * CellPerFrame);
  track.Play();
  car.SetDirectionNow(Point::up);
  track.engine.StepFrames(1);  // 0.6
  car.onCentered = [](TestCar& self) { self.SetDirectionNow(Point::zero); };
  track.engine.StepFrames(1);  // would arrive at 1.0 this frame
  EXPECT_EQ(car.GetPoint(), Point(0, 1));
  EXPECT_TRUE(car.IsCentered());
  EXPECT_NEAR(Z(car), 0.6f, 1e-4f);
}

// Turning and moving are gated separately: without Play the queued turn is accepted, with its
// hooks and animation, but no distance is covered and IsDriving stays off.
TEST(VehicleTest, BeforeTheRunPlaysACarTurnsInPlaceButDoesNotMove) {
  VehicleTrack track({Row(".#"), Row("##")});
  Poolable* rig = RigTemplate("Rig");
  TestCar& car = track.Spawn({1, 0});
  car.SetRig(rig);
  car.Queue(Point::left);
  track.engine.StepFrames(3);
  EXPECT_EQ(car.Direction(), Point::left);
  EXPECT_EQ(car.turns, 1);
  EXPECT_TRUE(car.GetAnimator()->IsTriggerSet("TurnLeft"));
  // The hook marks the moment a way opens, so three frames still give one call.
  EXPECT_EQ(car.canMoves, 1);
  EXPECT_EQ(car.GetPoint(), Point(1, 0));
  EXPECT_FLOAT_EQ(X(car), 1.0f);
  EXPECT_FALSE(car.GetAnimator()->GetBool("IsDriving"));
}

TEST(VehicleTest, AZeroOrBlockedDirectionIsNeverPossible) {
  // Seen from column 1 of row 0, there is road above and to the left. Column 2 is blank, and row
  // -1 was never drawn as road. The zero direction is refused even though the car stands on road
  // itself.
  VehicleTrack track({Row(".#."), Row("##.")});
  TestCar& car = track.Spawn({1, 0});
  EXPECT_FALSE(car.CanMove(Point::zero));
  EXPECT_TRUE(car.CanMove(Point::up));
  EXPECT_TRUE(car.CanMove(Point::left));
  EXPECT_FALSE(car.CanMove(Point::right));
  EXPECT_FALSE(car.CanMove(Point::down));
}

// ---------------------------------------------------------------------------------
// The side wrap
// ---------------------------------------------------------------------------------

TEST(VehicleTest, DrivingOffTheRightEdgeComesBackOnTheLeftStoppedAndFlashing) {
  VehicleTrack track({Row("###########################")});
  Poolable* rig = RigTemplate("Rig");
  TestCar& car = track.Spawn({26, 0}, 0.1f * CellPerFrame);
  car.SetRig(rig);
  track.Play();
  car.SetDirectionNow(Point::right);
  // Placed by hand just past the last centre, so that one small step crosses the edge.
  car.GetTransform().SetLocalPosition({26.6f, 0.0f, 0.0f});
  // From a position between centres the car is not centred.
  track.engine.StepFrames(1);
  // The grid is 27 columns wide: 26.6 + 0.1 = 26.7, and 26.7 - 27 = -0.3. The car keeps its offset
  // from the centre ahead, so it still has to drive the last 0.3 cells into column 0.
  EXPECT_NEAR(X(car), -0.3f, 1e-4f);
  EXPECT_TRUE(car.IsFlashing());
  EXPECT_EQ(car.GetSceneObject().Layer(), 12);
  EXPECT_GT(car.StopTimer(), 0.45f);
  EXPECT_NE(car.BodyMaterial()->GetFloat("_FlashAmount"), 0.0f);

  track.engine.StepFrames(29);  // 0.5 s standing
  EXPECT_NEAR(X(car), -0.3f, 1e-4f);
  track.engine.StepFrames(4);  // moving again: three steps reach column 0
  EXPECT_EQ(car.GetPoint(), Point(0, 0));
  // The tolerance accepts three or four moving frames, which end at 0.0 or 0.1, so the check does
  // not depend on the exact frame in which the stop ends.
  EXPECT_NEAR(X(car), 0.05f, 0.06f);

  // Brings the total since the wrap to 94 frames, just past the 90 that 1.5 s takes. Layer and
  // flash amount must both return to normal with it.
  track.engine.StepFrames(60);  // the flash lasts 1.5 s
  EXPECT_FALSE(car.IsFlashing());
  EXPECT_EQ(car.GetSceneObject().Layer(), 8);
  EXPECT_EQ(car.BodyMaterial()->GetFloat("_FlashAmount"), 0.0f);
}

TEST(VehicleTest, AFullCellFromTheLastColumnArrivesAtColumnZero) {
  VehicleTrack track({Row("###########################")});
  TestCar& car = track.Spawn({26, 0});
  track.Play();
  car.SetDirectionNow(Point::right);
  track.engine.StepFrames(1);
  // The centre is recorded under its wrapped column: the step from 26 ends at 27, which is column
  // 0. The hook must not see a point with column 27.
  EXPECT_EQ(car.centres, std::vector<Point>{Point(0, 0)});
  EXPECT_EQ(car.GetPoint(), Point(0, 0));
  EXPECT_FLOAT_EQ(X(car), 0.0f);
  EXPECT_TRUE(car.IsFlashing());
}

TEST(VehicleTest, DrivingOffTheLeftEdgeComesBackOnTheRight) {
  VehicleTrack track({Row("###########################")});
  TestCar& car = track.Spawn({0, 0});
  track.Play();
  car.SetDirectionNow(Point::left);
  // The mirror case: 0 - 1 = -1 becomes 26, again within one frame and with the flash started.
  track.engine.StepFrames(1);
  EXPECT_EQ(car.GetPoint(), Point(26, 0));
  EXPECT_FLOAT_EQ(X(car), 26.0f);
  EXPECT_TRUE(car.IsFlashing());
}

// ---------------------------------------------------------------------------------
// Facing, rigs, spawning
// ---------------------------------------------------------------------------------

TEST(VehicleTest, DirectionIndexKeepsTwoBitsAndFacesThatWay) {
  VehicleTrack track({Row("#")});
  TestCar& car = track.Spawn({0, 0});
  // Keeping the low two bits makes the index wrap in both directions: 5 becomes 1 and -1 becomes
  // 3. Callers can add or subtract quarter turns without range checks.
  car.SetDirectionIndex(5);
  EXPECT_EQ(car.DirectionIndex(), 1);
  // Rotating the model's own forward axis, +z, shows where the car faces. Index 1 is right, so it
  // must come out as +x.
  const engine::Vector3 forward = car.GetTransform().LocalRotation() * engine::Vector3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
  car.SetDirectionIndex(-1);
  EXPECT_EQ(car.DirectionIndex(), 3);
}

TEST(VehicleTest, SetRigKeepsAModelOfTheSameTemplateAndReplacesAnother) {
  VehicleTrack track({Row("#")});
  Poolable* red = RigTemplate("Red", 1.5f);
  Poolable* blue = RigTemplate("Blue");
  TestCar& car = track.Spawn({0, 0});
  car.SetRig(red);
  // Kept to tell a reused model from a respawned one: the same pointer after setting the same
  // template means nothing was exchanged.
  Poolable* first = car.Rig();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Template(), red);
  EXPECT_EQ(first->GetTransform().LocalScale(), engine::Vector3(1.5f));
  EXPECT_NE(car.GetAnimator(), nullptr);
  EXPECT_NE(car.Swapper(), nullptr);
  ASSERT_NE(car.BodyMaterial(), nullptr);

  car.SetRig(red);
  EXPECT_EQ(car.Rig(), first);
  car.SetRig(blue);
  EXPECT_EQ(car.Rig()->Template(), blue);
  EXPECT_FALSE(first->GetSceneObject().ActiveSelf());  // back in the pool

  // Despawning the car returns its model and forgets the model's parts.
  ObjectPool::Despawn(&car);
  EXPECT_EQ(car.Rig(), nullptr);
  EXPECT_EQ(car.GetAnimator(), nullptr);
  EXPECT_EQ(car.BodyMaterial(), nullptr);
}

TEST(VehicleTest, SpawnRoundsThePositionAndDespawnClearsMotion) {
  VehicleTrack track({Row("##"), Row("##")});
  TestCar& car = track.Spawn({0, 0});
  car.Queue(Point::up);
  // No frame is stepped before the despawn, so the queued turn, the direction and the flash are
  // all still pending, and clearing them is left to the despawn alone.
  car.SetDirectionNow(Point::right);
  car.StartFlashing();
  ObjectPool::Despawn(&car);
  EXPECT_EQ(car.Direction(), Point::zero);
  EXPECT_EQ(car.QueuedDirection(), Point::zero);
  EXPECT_FALSE(car.IsFlashing());
  EXPECT_EQ(car.StopTimer(), 0.0f);
  EXPECT_EQ(car.GetSceneObject().Layer(), 8);

  // VehicleTrack::Spawn made the car its own template, so the pool brings back this same object.
  // The position rounds to the nearest cell: 1.4 gives column 1 and 0.6 gives row 1.
  ObjectPool::Spawn(&car, engine::Vector3(1.4f, 0.0f, 0.6f), track.root);
  EXPECT_EQ(car.GetPoint(), Point(1, 1));
  EXPECT_TRUE(car.IsCentered());
  // Compares addresses: the car refers to the grid's own cell, not to a copy of it.
  EXPECT_EQ(car.Cell(), &track.game->GetGrid()[Point(1, 1)]);
  EXPECT_TRUE(car.GetSceneObject().CompareTag("Player"));
}

TEST(VehicleTest, OnlySpawnedCarsHearTheSessionReset) {
  VehicleTrack track({Row("##")});
  TestCar& spawned = track.Spawn({0, 0});
  TestCar& parked = track.Spawn({1, 0});
  // Despawned but not destroyed, so the object still exists when the reset is sent and must stay
  // silent.
  ObjectPool::Despawn(&parked);
  track.game->OnGameReset.Invoke();
  EXPECT_EQ(spawned.resets, 1);
  EXPECT_EQ(parked.resets, 0);
  ObjectPool::Spawn(&parked, engine::Vector3(1.0f, 0.0f, 0.0f), track.root);
  track.game->OnGameReset.Invoke();
  EXPECT_EQ(parked.resets, 1);
  EXPECT_EQ(track.game->OnGameReset.ListenerCount(), 2u);  // one subscription each, however often spawned
}
