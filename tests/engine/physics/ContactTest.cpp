// Begin contacts between trigger boxes, filtered by the layer matrix.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/support/TestSupport.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Engine;
using engine::PhysicsLayers;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Components of all boxes append to one list, so it records the order of calls across objects as
// well as their number. An entry reads receiver first: "car<-pellet" means the car was told about
// the pellet.
struct ContactLog : engine::Component {
  std::vector<std::string>* log;
  std::function<void(Collider&)> onContact;
  explicit ContactLog(std::vector<std::string>* l) : log(l) {}
  void OnBeginContact(Collider& other) override {
    log->push_back(GetSceneObject().Name() + "<-" + other.GetSceneObject().Name());
    // Runs after the entry is written, so a handler that deactivates an object cannot hide the
    // call that triggered it.
    if (onContact) onContact(other);
  }
};

class ContactTest : public ::testing::Test {
 protected:
  // The layer table is static and outlives the fixture, so it is reset on both sides of each test;
  // otherwise names and ignored pairs loaded by one test would filter contacts in the next.
  ContactTest() {
    engine.Time().fixedStep = true;
    PhysicsLayers::Reset();
  }
  ~ContactTest() override { PhysicsLayers::Reset(); }

  SceneObject& Box(const std::string& name, Vector3 position, int layer = 0) {
    SceneObject& o = SceneObject::Create(name);
    o.SetLayer(layer);
    o.GetTransform().SetLocalPosition(position);
    o.AddComponent<BoxCollider>(Vector3(0), Vector3(0.8f));
    o.AddComponent<ContactLog>(&log);
    return o;
  }

  Engine engine;
  std::vector<std::string> log;
};

TEST_F(ContactTest, BeginContactOnceOnBothSidesAndAgainAfterParting) {
  SceneObject& car = Box("car", {0, 0, 0});
  SceneObject& pellet = Box("pellet", {3, 0, 0});
  engine.StepFrames(1);
  EXPECT_TRUE(log.empty());
  // The centres are now 0.5 apart, which is less than the box size of 0.8, so the boxes overlap.
  car.GetTransform().SetLocalPosition({2.5f, 0, 0});
  engine.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"car<-pellet", "pellet<-car"}));
  engine.StepFrames(3);  // still overlapping: nothing new
  EXPECT_EQ(log.size(), 2u);
  // The step after this move matters: contacts are worked out per frame, so without a frame spent
  // apart the engine would never see the boxes part and would report nothing new.
  car.GetTransform().SetLocalPosition({0, 0, 0});
  engine.StepFrames(1);
  car.GetTransform().SetLocalPosition({3, 0, 0});
  engine.StepFrames(1);
  EXPECT_EQ(log.size(), 4u);
  (void)pellet;
}

TEST_F(ContactTest, ReactivatedColliderBeginsAgainAndInactiveOnesAreIgnored) {
  Box("car", {0, 0, 0});
  SceneObject& pellet = Box("pellet", {0, 0, 0.5f});
  engine.StepFrames(1);
  ASSERT_EQ(log.size(), 2u);
  pellet.SetActive(false);
  engine.StepFrames(2);
  EXPECT_EQ(log.size(), 2u);
  // Neither box has moved since the first contact. Becoming active again is enough to make the
  // overlap count as new, and both sides are told, taking the log from 2 to 4.
  pellet.SetActive(true);
  engine.StepFrames(1);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(ContactTest, LayerMatrixFromDataLetsFlashingCarsPassThrough) {
  testsupport::TempDir dir;
  // The ignored pair is listed in one order only, yet it must silence both sides, as the empty log
  // after the first step shows.
  std::ofstream(dir.File("layers.json")) << R"({"layers": {"Default": 0, "Player": 8, "Enemy": 9, "EnemyFlashing": 10},
    "ignore": [["Player", "EnemyFlashing"]]})";
  ASSERT_TRUE(PhysicsLayers::LoadFile(dir.File("layers.json")));
  const int player = PhysicsLayers::NameToLayer("Player");
  const int enemy = PhysicsLayers::NameToLayer("Enemy");
  const int flashing = PhysicsLayers::NameToLayer("EnemyFlashing");
  EXPECT_EQ(player, 8);
  Box("player", {0, 0, 0}, player);
  SceneObject& ghost = Box("ghost", {0.2f, 0, 0}, flashing);
  engine.StepFrames(1);
  EXPECT_TRUE(log.empty());
  // The boxes already overlap, so the new layer has to be picked up by the next step without any
  // movement.
  ghost.SetLayer(enemy);  // flashing over: the next frame they touch
  engine.StepFrames(1);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ContactTest, BrokenMatrixFileKeepsSettingsAndNamesTheFile) {
  testsupport::TempDir dir;
  testsupport::LogCapture capture;
  PhysicsLayers::SetName(8, "Player");
  // The layers part is valid, but the pair refers to a name it does not define. That fails the
  // whole load with a single error, which must give both the file and the unknown name.
  std::ofstream(dir.File("bad.json")) << R"({"layers": {"Player": 8}, "ignore": [["Player", "Nobody"]]})";
  EXPECT_FALSE(PhysicsLayers::LoadFile(dir.File("bad.json")));
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("bad.json"), std::string::npos);
  EXPECT_NE(capture.Errors()[0].find("Nobody"), std::string::npos);
  EXPECT_EQ(PhysicsLayers::NameToLayer("Player"), 8);
}

TEST_F(ContactTest, LayerNumbersOutsideTheTableAreRejectedBeforeUse) {
  testsupport::TempDir dir;
  // The values cover a number too large for an int, the first one past the top layer 31, a
  // negative, a fraction and a string. Each must be refused before it can serve as a table index.
  for (const char* number : {"5.5e9", "32", "-1", "2.5", "\"eight\""}) {
    // A fresh capture for each value keeps the expected error count at one.
    testsupport::LogCapture capture;
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadFile reads it; reopening also replaces the previous value's file.
    std::ofstream(dir.File("layers.json")) << R"({"layers": {"Player": )" << number << "}}";
    EXPECT_FALSE(PhysicsLayers::LoadFile(dir.File("layers.json"))) << number;
    ASSERT_EQ(capture.Errors().size(), 1u) << number;
    EXPECT_NE(capture.Errors()[0].find("layers.json: layer \"Player\" must be a whole number from 0 to 31"),
              std::string::npos)
        << capture.Errors()[0];
  }
}

TEST_F(ContactTest, HandlerThatDespawnsTheOtherSideStopsItsHalf) {
  SceneObject& car = Box("car", {0, 0, 0});
  SceneObject& pellet = Box("pellet", {0, 0, 0});
  // The car's side is told first and switches the pellet off, so the pellet's half of the same
  // contact must be skipped and one entry remains.
  car.GetComponent<ContactLog>()->onContact = [&](Collider&) { pellet.SetActive(false); };
  engine.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"car<-pellet"}));
}

TEST_F(ContactTest, RotatedAndScaledBoxesUseTheirWorldBounds) {
  SceneObject& a = Box("long", {0, 0, 0});
  // Unrotated, the box reaches only 0.1 along z from its centre. Turned by 90 degrees it reaches
  // 1.5, past the centre of "ahead" at 1.2, so a contact proves that the rotation is taken into
  // account.
  a.GetComponent<BoxCollider>()->SetSize({3.0f, 0.8f, 0.2f});
  a.GetTransform().SetLocalRotation(engine::EulerDegrees(0, 90, 0));  // now long along z
  Box("ahead", {0, 0, 1.2f});
  engine.StepFrames(1);
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
