/*
 * Checks the small visual components on scenes built by hand: swapping materials and restoring
 * them, eye textures driven by joints, a child held upright under a turning parent, and the pop,
 * rise and fade of floating text. Components that work over time are tested by changing a
 * transform or spawning a text and then stepping fixed frames of 1/60 s. The text motion is tested
 * twice, first as a plain function of time and lifetime, then through the object pool, where a
 * reused copy must show nothing of its previous life.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/ObjectPool.h"
#include "foundation/TextEffect.h"
#include "play/visuals/CharacterSpriteAnimation.h"
#include "play/visuals/FixRotation.h"
#include "play/visuals/FloatingTextMotion.h"
#include "play/visuals/MaterialSwapper.h"
#include "tests/support/TestSupport.h"
#include "world/WorldTemplates.h"

namespace {

using MaterialPtr = std::shared_ptr<engine::Material>;

// Each list entry becomes one material slot, and a null entry makes an empty slot. The renderer
// sits on a child of its own, so the component under test has to search the hierarchy to find it.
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
  // Two renderers with four slots between them, less the empty one, leave paint, glass and tyre.
  // The inactive wheel is counted too.
  EXPECT_EQ(swapper.Info().size(), 3u);

  swapper.ReplaceAll(blue);
  // A second swap without a reset in between. The swapper has to restore the materials it first
  // found; if it remembered what the last swap replaced, the reset below would bring back blue.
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
  // Kept inactive while the parts and the fudge value are set, so the joint lookup runs on
  // activation with the hierarchy complete.
  rig.SetActive(false);
  engine::SceneObject& head = engine::SceneObject::Create("Head", &rig);
  engine::MeshRenderer& left = AddRenderer(head, "eye_bits_L", {eyes});
  AddRenderer(head, "eye_bits_R", {eyes});
  engine::SceneObject& joint = engine::SceneObject::Create("eyeDriver_L", &head);  // no right joint
  auto& animation = rig.AddComponent<CharacterSpriteAnimation>();
  animation.fudge = 0.5f;
  rig.SetActive(true);

  // The right eye has no joint to follow, so it is logged and left out, leaving one eye in Info;
  // the left one goes on working.
  EXPECT_EQ(log.Count("Could not find joint transform: eyeDriver_R"), 1);
  ASSERT_EQ(animation.Info().size(), 1u);
  const MaterialPtr copy = left.SharedMaterial();
  EXPECT_NE(copy, eyes);  // the shared eye material itself never moves

  // The joint's x and y are scaled by the fudge of 0.5, and y changes sign: 0.2 gives 0.1 and 0.4
  // gives -0.2.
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
  // A w of 1 or -1 is the identity rotation, since a quaternion and its negative describe the same
  // one. The flag's world rotation has cancelled the parent's 90 degrees.
  EXPECT_NEAR(std::abs(world.w), 1.0f, 1e-5f);
}

// A floating points text over its life: it pops in from nothing past its size and back,
// only ever rises, stays fully opaque until it starts to fade and is gone at the end.
TEST(VisualsTest, FloatingTextPopsInRisesAndFadesOverItsLife) {
  // At works out a pose from the time and lifetime passed in, so no engine or scene is needed
  // here.
  FloatingTextMotion motion;
  motion.startHeight = 0.4f;
  motion.rise = 1.0f;
  motion.size = 1.2f;
  const float life = 0.8f;
  const auto start = motion.At(0.0f, life);
  EXPECT_FLOAT_EQ(start.scale, 0.0f);
  EXPECT_FLOAT_EQ(start.height, 0.4f);
  EXPECT_FLOAT_EQ(start.alpha, 1.0f);
  float peak = 0.0f, lastHeight = -1.0f;
  for (float t = 0.0f; t <= life; t += 0.01f) {
    const auto pose = motion.At(t, life);
    // Only samples inside the pop window count, so the overshoot has to happen there and not later
    // in the life.
    if (t < motion.popSeconds) peak = std::max(peak, pose.scale);
    EXPECT_GE(pose.height, lastHeight) << t;
    lastHeight = pose.height;
    if (t < life * motion.fadeFrom) EXPECT_FLOAT_EQ(pose.alpha, 1.0f) << t;
  }
  // The peak must exceed 1.26, five per cent above the resting size of 1.2, and the scale has to
  // be back at exactly 1.2 when the pop ends.
  EXPECT_GT(peak, 1.2f * 1.05f) << "the pop overshoots";
  EXPECT_FLOAT_EQ(motion.At(motion.popSeconds, life).scale, 1.2f);
  const auto end = motion.At(life, life);
  EXPECT_FLOAT_EQ(end.alpha, 0.0f);
  // The start height of 0.4 plus the full rise of 1.0.
  EXPECT_FLOAT_EQ(end.height, 1.4f);
}

// Through the pool: a text floats up from where its spawner put it, in the spawner's
// colour, and a copy taken again from the pool starts its life afresh at its new place.
TEST(VisualsTest, APooledFloatingTextStartsEachLifeWhereItIsSpawned) {
  engine::Engine engine;
  engine.Time().fixedStep = true;
  auto* effect = static_cast<TextEffect*>(WorldTemplates::Register("Effects.Test", [](engine::SceneObject& o) {
    // Half a second is 30 fixed frames; the step counts below are chosen around that.
    o.AddComponent<TextEffect>().lifetime = 0.5f;
    o.AddComponent<engine::TextMesh>().SetText("1");
    auto& motion = o.AddComponent<FloatingTextMotion>();
    motion.startHeight = 0.5f;
  }));
  ASSERT_NE(effect, nullptr);
  const engine::Color blue = engine::Color::FromBytes(58, 205, 245);
  auto spawn = [&](const engine::Vector3& at) {
    auto* text = static_cast<TextEffect*>(ObjectPool::Spawn(effect, at, nullptr));
    text->Text()->SetColor(blue);
    return text;
  };
  TextEffect* first = spawn({3.0f, 0.1f, 7.0f});
  engine.StepFrames(1);
  const engine::Vector3 early = first->GetTransform().Position();
  // The spawn height of 0.1 plus the start height of 0.5. The tolerance leaves room for what the
  // text rises in its first frame.
  EXPECT_NEAR(early.y, 0.6f, 0.02f);
  EXPECT_FLOAT_EQ(early.x, 3.0f);
  // Now 21 of 30 frames in, late enough for the fade to have begun but before the text goes back
  // to the pool.
  engine.StepFrames(20);
  EXPECT_GT(first->GetTransform().Position().y, early.y + 0.3f);
  const engine::Color faded = first->Text()->Color();
  EXPECT_LT(faded.a, 1.0f);
  EXPECT_FLOAT_EQ(faded.b, blue.b) << "the spawner's colour stays, only its opacity changes";
  // 41 frames in total, well past the lifetime.
  engine.StepFrames(20);
  ASSERT_FALSE(first->GetSceneObject().ActiveSelf()) << "back in the pool after its lifetime";

  TextEffect* second = spawn({-2.0f, 0.1f, 1.0f});
  EXPECT_EQ(second, first) << "the pool hands out the same copy";
  // Read before any frame is stepped: spawning itself must apply the starting pose, or the copy
  // would show its old size for a moment.
  EXPECT_FLOAT_EQ(second->GetTransform().LocalScale().x, 0.0f) << "it pops in again from nothing";
  engine.StepFrames(1);
  // Height is measured from the new spawn position again. A start point left over from the first
  // life would put the text at x 3 instead of -2.
  EXPECT_NEAR(second->GetTransform().Position().y, 0.6f, 0.02f);
  EXPECT_FLOAT_EQ(second->GetTransform().Position().x, -2.0f);
  EXPECT_FLOAT_EQ(second->Text()->Color().a, 1.0f);
}
