/*
 * Checks three animation helpers on bare objects placed under the fixture's interface root: one
 * poses an object by the screen's shape, one restores a pose on switching off, and one picks idle
 * variations at random. The first two share a one-second clip in which x is ten times the clip
 * time, so the position read back tells which moment was sampled. The third builds its own state
 * machine, seeds the random generator and steps frames until a variation starts and ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "screens/framework/AspectRatioAnimator.h"
#include "screens/framework/RandomAnimationBehaviour.h"
#include "screens/framework/ResetAnimationBehaviour.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// A clip library: x goes from 0 to 10 over one second.
std::shared_ptr<const engine::AnimatorController> Library() {
  // Static, so the clip library is parsed once and stays alive while components hold clips taken
  // from it.
  static auto c = engine::AnimatorControllers::Parse(R"({
    "clips": [{"name": "Slide", "length": 1.0,
               "tracks": [{"property": "localPosition.x", "keys": [[0, 0], [1, 10]]}]}]
  })",
                                                     "test");
  return c;
}

class AnimationHelpersTest : public screenstest::ScreensFixture {};

TEST_F(AnimationHelpersTest, TheAspectAnimatorPosesForTheScreensShapeOncePerChange) {
  ASSERT_TRUE(Library());
  struct Case {
    engine::Vector2 screen;
    float x;
  };
  // The clip runs from 9:16 (0.5625) to 3:4 (0.75) and holds its ends outside that range. For 1000
  // by 1500 the shape is 0.6667, which is 0.1042 / 0.1875 = 0.556 of the way, so x is about 5.56.
  const Case cases[] = {
      {{1080, 1920}, 0.0f},                                             // 9:16: the first frame
      {{1500, 2000}, 10.0f},                                            // 3:4: the last
      {{2000, 1000}, 10.0f},                                            // wider still: the last
      {{1000, 1500}, 10.0f * (0.6667f - 0.5625f) / (0.75f - 0.5625f)},  // 2:3, in between
  };
  engine::SceneObject& o = engine::SceneObject::Create("Logo", ui);
  // Kept inactive until the clip is set, so the animator does not become active without one.
  o.SetActive(false);
  auto& a = o.AddComponent<AspectRatioAnimator>();
  a.clip = Library()->FindClip("Slide");
  o.SetActive(true);
  for (const Case& c : cases) {
    engine::Input::SetScreen(c.screen, 0.0f);
    engine.StepFrames(1);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, c.x, 0.01f);
  }
  // the same shape again: the pose is left alone
  o.GetTransform().SetLocalPosition({42.0f, 0.0f, 0.0f});
  engine.StepFrames(3);
  // The clip only gives x from 0 to 10, so 42 surviving proves that no frame posed the object
  // again.
  EXPECT_EQ(o.GetTransform().LocalPosition().x, 42.0f);
  // The screen's shape is static input state, so it is put back to 9:16.
  engine::Input::SetScreen({1080, 1920}, 0.0f);
}

TEST_F(AnimationHelpersTest, AResetBehaviourRestoresTheFirstPoseWhenSwitchedOff) {
  engine::SceneObject& o = engine::SceneObject::Create("Badge", ui);
  o.AddComponent<ResetAnimationBehaviour>().resetClip = Library()->FindClip("Slide");
  o.GetTransform().SetLocalPosition({7.0f, 0.0f, 0.0f});
  o.SetActive(false);
  EXPECT_EQ(o.GetTransform().LocalPosition().x, 0.0f);
}

TEST_F(AnimationHelpersTest, TheRandomIdlePicksAVariationAfterItsWait) {
  auto controller = engine::AnimatorControllers::Parse(R"({
    "parameters": [{"name": "IsIdle", "type": "bool", "default": true},
                   {"name": "RandomIdle", "type": "int", "default": 0}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "behaviours": ["RandomAnimationBehaviour"]}, {"name": "Wiggle"}],
    "transitions": [
      {"from": "Idle", "to": "Wiggle", "conditions": [{"parameter": "RandomIdle", "mode": "Greater", "threshold": 0}]},
      {"from": "Wiggle", "to": "Idle", "hasExitTime": true, "exitTime": 1.0}
    ],
    "clips": []
  })",
                                                       "test");
  ASSERT_TRUE(controller);
  engine::Random::InitState(7);
  engine::SceneObject& o = engine::SceneObject::Create("Car", ui);
  auto& a = o.AddComponent<engine::Animator>();
  a.SetController(controller);
  engine.StepFrames(4 * 60);  // under the shortest wait of 5 s
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  int variations = 0;
  // Up to ten more seconds at 60 frames each, leaving at the first variation so that the pick is
  // read while Wiggle is playing.
  for (int frame = 0; frame < 10 * 60; ++frame) {
    engine.StepFrames(1);
    if (a.CurrentStateName() == "Wiggle") {
      const int pick = a.GetInteger("RandomIdle");
      EXPECT_GE(pick, 1);
      EXPECT_LE(pick, 3);
      ++variations;
      break;
    }
  }
  EXPECT_EQ(variations, 1) << "a variation starts between 5 and 7 seconds in";
  engine.StepFrames(70);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  // If the pick stayed above 0, the Idle to Wiggle condition would still hold and the variation
  // would start again at once.
  EXPECT_EQ(a.GetInteger("RandomIdle"), 0) << "coming back resets the pick";
}

}  // namespace
