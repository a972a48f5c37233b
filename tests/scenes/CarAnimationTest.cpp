// The run cars' rig animation: a car model from the world look breathes, bounces, leans
// into turns, hops, tips over when dead and moves its eyes, all under its root (which
// the car's movement owns).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/WorldLook.h"
#include "tests/support/TestSupport.h"
#include "world/WorldPiece.h"

namespace {

constexpr const char* ControllerPath = "animations/cars/CarRig.json";

struct CarFixture : ::testing::Test {
  engine::Engine engine;
  engine::SceneObject* car = nullptr;
  engine::Animator* animator = nullptr;

  void SetUp() override {
    engine.Time().fixedStep = true;
    car = &engine::SceneObject::Create("PipCar");
    car->AddComponent<WorldPiece>().kind = WorldPiece::Kind::CarModel;
    WorldLook::Dress(*car, "PipCar");
    animator = car->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    engine.StepFrames(1);
  }
  engine::Transform& Pivot() { return car->FindChild("Pivot")->GetTransform(); }
  engine::Transform& Part(const char* name) { return car->FindChild(name)->GetTransform(); }
  // How far the car's side axis is turned out of its upright, heading-ahead place
  // (0 while it only leans forward, as it does when driving).
  float SideTurn() {
    const engine::Vector3 side = Pivot().LocalRotation() * engine::Vector3(1, 0, 0);
    return 1.0f - side.x;
  }
  void Seconds(float s) { engine.StepFrames(static_cast<int>(std::lround(s * 60.0f))); }
};

}  // namespace

TEST(CarAnimation, ControllerLoadsCleanAndTakesEveryParameterTheCarsSet) {
  testsupport::LogCapture log;
  engine::AnimatorControllers::ClearCache();
  ASSERT_NE(engine::AnimatorControllers::Load(ControllerPath), nullptr);
  EXPECT_TRUE(log.Errors().empty());

  engine::Engine engine;
  auto& car = engine::SceneObject::Create("PipCar");
  car.AddComponent<WorldPiece>().kind = WorldPiece::Kind::CarModel;
  WorldLook::Dress(car, "PipCar");
  auto* animator = car.GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  animator->SetBool("IsDriving", true);
  animator->SetBool("IsDead", false);
  // Enemies share the rig: the dance party, an eaten car and a sleeper waking set these.
  animator->SetBool("IsDancing", false);
  animator->SetBool("IsDeadEnemy", false);
  for (const char* trigger : {"TurnLeft", "TurnRight", "Turn180", "Jump", "Wake"}) animator->SetTrigger(trigger);
  engine.StepFrames(2);
  for (const char* trigger : {"TurnLeft", "TurnRight", "Turn180", "Jump", "Wake"}) animator->ResetTrigger(trigger);
  animator->SetBool("IsDancing", true);
  engine.StepFrames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Dancing");
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("Animator"), std::string::npos) << line;
}

TEST_F(CarFixture, IdleBreathesAndDrivingBouncesWithoutMovingTheRoot) {
  const engine::Vector3 root = car->GetTransform().LocalPosition();
  Seconds(1.5f);
  EXPECT_GT(Pivot().LocalScale().y, 1.02f);  // breathing in

  animator->SetBool("IsDriving", true);
  engine.StepFrames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Driving");
  float highest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    engine.StepFrames(1);
    highest = std::max(highest, Pivot().LocalPosition().y);
  }
  EXPECT_GT(highest, 0.02f);
  // leaning forward only: the nose dips, the side axis stays put
  const engine::Vector3 nose = Pivot().LocalRotation() * engine::Vector3(0, 0, 1);
  EXPECT_LT(nose.y, -0.05f);
  EXPECT_LT(SideTurn(), 1e-3f);
  EXPECT_EQ(car->GetTransform().LocalPosition(), root);

  animator->SetBool("IsDriving", false);
  engine.StepFrames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// Each reaction poses the car away from driving within its clip and hands back to
// driving after it, upright and on the road again.
TEST_F(CarFixture, ReactionsPoseThePivotAndReturnToDriving) {
  struct Case {
    const char* trigger;
    float probe;    // seconds into the reaction
    bool turns;     // the side axis swings out
    float minHopY;  // the pivot is off the road by at least this
  };
  const Case cases[] = {
      {"TurnLeft", 0.08f, true, 0.0f},
      {"TurnRight", 0.08f, true, 0.0f},
      {"Turn180", 0.15f, true, 0.2f},
      {"Jump", 0.18f, false, 0.3f},
  };
  animator->SetBool("IsDriving", true);
  Seconds(0.2f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    animator->SetTrigger(c.trigger);
    Seconds(c.probe);
    EXPECT_EQ(animator->CurrentStateName(), c.trigger);
    if (c.turns) {
      EXPECT_GT(SideTurn(), 0.02f);
    }
    EXPECT_GE(Pivot().LocalPosition().y, c.minHopY);
    if (!c.turns) {
      EXPECT_GT(std::abs(Pivot().LocalScale().y - 1.0f), 0.01f);  // stretched in the air
    }

    Seconds(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Driving");
    EXPECT_LT(SideTurn(), 1e-3f);
    EXPECT_LE(Pivot().LocalPosition().y, 0.031f);
  }
}

TEST_F(CarFixture, TurnsLeanIntoTheTurnAndTheEyesGlanceThatWay) {
  animator->SetBool("IsDriving", true);
  Seconds(0.2f);
  const float restLeft = Part("eye_bits_L").LocalPosition().x;
  float lean[2], glance[2];
  const char* triggers[2] = {"TurnLeft", "TurnRight"};
  for (int i = 0; i < 2; ++i) {
    animator->SetTrigger(triggers[i]);
    Seconds(0.08f);
    lean[i] = (Pivot().LocalRotation() * engine::Vector3(0, 1, 0)).x;  // the roof's sideways shift
    glance[i] = Part("eyeDriver_L").LocalPosition().x;
    // the pupils follow the joint through the eye's own material
    const auto* eye = car->FindChild("eye_bits_L")->GetComponent<engine::MeshRenderer>();
    EXPECT_FLOAT_EQ(eye->SharedMaterial()->MainTextureOffset().x, glance[i]) << triggers[i];
    Seconds(0.5f);
  }
  EXPECT_LT(lean[0], -0.1f);  // left: the roof leans to -x
  EXPECT_GT(lean[1], 0.1f);
  // the pupil sits at the front of the sphere: it moves against the texture offset
  EXPECT_GT(glance[0], 0.05f);
  EXPECT_LT(glance[1], -0.05f);
  // back to driving the eyes look ahead and sit where they were built
  EXPECT_FLOAT_EQ(Part("eyeDriver_L").LocalPosition().x, 0.0f);
  EXPECT_NEAR(Part("eye_bits_L").LocalPosition().x, restLeft, 0.01f);
}

TEST_F(CarFixture, EyesRideThePivotAndBlinkWhileIdle) {
  const engine::Vector3 rest = Part("eye_bits_R").LocalPosition();
  float smallest = 1.0f, glanced = 0.0f;
  for (int i = 0; i < 180; ++i) {  // one pass of the idle clip
    engine.StepFrames(1);
    smallest = std::min(smallest, Part("eye_bits_R").LocalScale().y);
    glanced = std::max(glanced, std::abs(Part("eyeDriver_R").LocalPosition().x));
  }
  EXPECT_LT(smallest, 0.3f);  // a blink
  EXPECT_GT(glanced, 0.05f);  // a look around

  animator->SetTrigger("Jump");
  Seconds(0.18f);
  EXPECT_GT(Part("eye_bits_R").LocalPosition().y, rest.y + 0.25f);  // the eyes hop with the body
}

TEST_F(CarFixture, DeadCarTipsOverStaysDownAndRightsItselfWhenRevived) {
  animator->SetBool("IsDriving", true);
  Seconds(0.2f);
  animator->SetBool("IsDead", true);
  Seconds(1.5f);
  EXPECT_EQ(animator->CurrentStateName(), "Dead");
  const engine::Vector3 side = Pivot().LocalRotation() * engine::Vector3(1, 0, 0);
  EXPECT_GT(std::abs(side.y), 0.9f);           // lying on its side
  EXPECT_GT(Pivot().LocalPosition().y, 0.2f);  // and not sunk into the road
  // a dead car neither turns nor jumps
  animator->SetTrigger("TurnLeft");
  animator->SetTrigger("Jump");
  engine.StepFrames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Dead");

  animator->ResetTrigger("TurnLeft");
  animator->ResetTrigger("Jump");
  animator->SetBool("IsDead", false);
  animator->SetBool("IsDriving", false);
  engine.StepFrames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_LT(SideTurn(), 1e-3f);
  EXPECT_FLOAT_EQ(Pivot().LocalPosition().y, 0.0f);
}
