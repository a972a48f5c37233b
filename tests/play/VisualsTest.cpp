#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "play/visuals/CharacterSpriteAnimation.h"
#include "play/visuals/FixRotation.h"
#include "play/visuals/MaterialSwapper.h"
#include "tests/support/TestSupport.h"

namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;

engine::MeshRenderer& AddRenderer(engine::SceneObject& parent, const char* name, std::vector<MaterialPtr> materials) {
  engine::SceneObject& o = engine::SceneObject::Create(name, &parent);
  auto& renderer = o.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(engine::MeshBuilder::Box(engine::Vector3(1.0f)));
  renderer.SetSharedMaterials(std::move(materials));
  return renderer;
}

}  // namespace

TEST(VisualsTest, SwappingTwiceThenBackRestoresEverySlotAndLeavesEmptySlotsAlone) {
  engine::Engine engine;
  auto paint = std::make_shared<engine::Material>("Paint");
  auto glass = std::make_shared<engine::Material>("Glass");
  auto tyre = std::make_shared<engine::Material>("Tyre");
  auto blue = std::make_shared<engine::Material>("Blue");
  auto white = std::make_shared<engine::Material>("White");

  engine::SceneObject& rig = engine::SceneObject::Create("Rig");
  engine::MeshRenderer& body = AddRenderer(rig, "Body", {paint, nullptr, glass});
  engine::MeshRenderer& wheel = AddRenderer(rig, "Wheel", {tyre});
  wheel.GetSceneObject().SetActive(false);  // hidden parts swap too
  MaterialSwapper& swapper = rig.AddComponent<MaterialSwapper>();
  EXPECT_EQ(swapper.Info().size(), 3u);

  swapper.ReplaceAll(blue);
  swapper.ReplaceAll(white);
  EXPECT_EQ(body.SharedMaterials()[0], white);
  EXPECT_EQ(body.SharedMaterials()[1], nullptr);
  EXPECT_EQ(wheel.SharedMaterials()[0], white);
  swapper.ResetAll();
  EXPECT_EQ(body.SharedMaterials(), (std::vector<MaterialPtr>{paint, nullptr, glass}));
  EXPECT_EQ(wheel.SharedMaterials()[0], tyre);
}

TEST(VisualsTest, EyesFollowTheirJointsOnTheirOwnCopyAndAMissingJointIsLoggedOnce) {
  engine::Engine engine;
  testsupport::LogCapture log;
  auto eyes = std::make_shared<engine::Material>("Eyes");
  engine::SceneObject& rig = engine::SceneObject::Create("Rig");
  rig.SetActive(false);
  engine::SceneObject& head = engine::SceneObject::Create("Head", &rig);
  engine::MeshRenderer& left = AddRenderer(head, "eye_bits_L", {eyes});
  AddRenderer(head, "eye_bits_R", {eyes});
  engine::SceneObject& joint = engine::SceneObject::Create("eyeDriver_L", &head);  // no right joint
  auto& animation = rig.AddComponent<CharacterSpriteAnimation>();
  animation.fudge = 0.5f;
  rig.SetActive(true);

  EXPECT_EQ(log.Count("Could not find joint transform: eyeDriver_R"), 1);
  ASSERT_EQ(animation.Info().size(), 1u);
  const MaterialPtr copy = left.SharedMaterial();
  EXPECT_NE(copy, eyes);  // the shared eye material itself never moves

  joint.GetTransform().SetLocalPosition({0.2f, 0.4f, 0.0f});
  engine.Time().fixedStep = true;
  engine.StepFrames(1);
  EXPECT_FLOAT_EQ(copy->MainTextureOffset().x, 0.1f);
  EXPECT_FLOAT_EQ(copy->MainTextureOffset().y, -0.2f);
  EXPECT_EQ(eyes->MainTextureOffset(), engine::Vector2(0.0f));
}

TEST(VisualsTest, FixRotationKeepsAnObjectUprightUnderATurningParent) {
  engine::Engine engine;
  engine.Time().fixedStep = true;
  engine::SceneObject& car = engine::SceneObject::Create("Car");
  engine::SceneObject& flag = engine::SceneObject::Create("Flag", &car);
  flag.AddComponent<FixRotation>();
  car.GetTransform().SetLocalRotation(engine::EulerDegrees(0.0f, 90.0f, 0.0f));
  engine.StepFrames(1);
  const engine::Quaternion world = flag.GetTransform().Rotation();
  EXPECT_NEAR(std::abs(world.w), 1.0f, 1e-5f);
}
