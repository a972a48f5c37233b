/*
 * Runs a door transition on a panel assembled by hand, stepping the engine frame by frame. Show
 * starts the doors closing, the callback runs once they are shut, and the panel switches itself
 * off after they open. The tests count callback runs to check what happens when Show is called
 * again at different points of that cycle, or before the panel's first frame. The last one
 * replaces the shipped controller with a small one whose state behaviour marks the doors shut.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "screens/framework/TransitionPanel.h"
#include "tests/screens/ScreensFixture.h"

namespace {

class TransitionPanelTest : public screenstest::ScreensFixture {
 protected:
  TransitionPanel& Build(std::shared_ptr<const engine::AnimatorController> controller) {
    engine::SceneObject& o = engine::SceneObject::Create("TransitionPanel", ui);
    engine::SceneObject::Create("LeftDoor", &o);
    engine::SceneObject::Create("RightDoor", &o);
    auto& a = o.AddComponent<engine::Animator>();
    // Unscaled time keeps the doors moving while the game's time scale is 0, which the first test
    // relies on.
    a.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    a.SetController(std::move(controller));
    TransitionPanel& t = o.AddComponent<TransitionPanel>();
    // The panel switches itself off in its first frame, so callers receive it hidden and ready for
    // Show.
    engine.StepFrames(1);
    return t;
  }
  /// Frames until the transition switched itself off (at most two seconds).
  int RunToEnd(TransitionPanel& t) {
    int frames = 0;
    while (t.IsShowing() && frames < 120) {
      engine.StepFrames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(TransitionPanelTest, TheDoorsCloseRunTheCallbackOnceAndOpen) {
  TransitionPanel& t = Build(engine::AnimatorControllers::Load("animations/ui/Transition.json"));
  EXPECT_FALSE(t.IsShowing()) << "off once its scene started";
  int runs = 0;
  engine.Time().timeScale = 0.0f;  // the doors move in real time
  t.Show([&] { ++runs; });
  engine.StepFrames(10);
  EXPECT_EQ(runs, 0) << "the doors are still closing";
  const int frames = RunToEnd(t);
  EXPECT_EQ(runs, 1);
  EXPECT_GT(frames, 20);
  EXPECT_FALSE(t.IsShowing());
  t.Show();  // without a callback it simply runs and hides
  EXPECT_LT(RunToEnd(t), 120);
  EXPECT_EQ(runs, 1);
}

TEST_F(TransitionPanelTest, ShownTwiceBeforeTheDoorsShutOnlyTheLastCallbackRuns) {
  TransitionPanel& t = Build(engine::AnimatorControllers::Load("animations/ui/Transition.json"));
  int first = 0, second = 0;
  t.Show([&] { ++first; });
  // Five frames is well within the closing, since the first test finds the doors still closing
  // after ten.
  engine.StepFrames(5);
  t.Show([&] { ++second; });
  RunToEnd(t);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(TransitionPanelTest, ShownAgainOnceTheDoorsShutTheyCloseAgainForTheNewCallback) {
  struct Case {
    const char* name;
    bool fromTheCallback;  // a chained change of screens; otherwise a few frames into the opening
  };
  for (const Case c : {Case{"while the doors open", false}, Case{"from the callback", true}}) {
    SCOPED_TRACE(c.name);
    TransitionPanel& t = Build(engine::AnimatorControllers::Load("animations/ui/Transition.json"));
    int first = 0, second = 0;
    t.Show([&] {
      ++first;
      // Here Show is called while the panel is still running its callback. The new callback must
      // survive the return from the old one, or second would stay at 0.
      if (c.fromTheCallback) t.Show([&] { ++second; });
    });
    // Stops on the very frame the first callback runs, so the five frames below are counted from
    // the moment the doors shut.
    for (int frames = 0; first == 0 && frames < 120; ++frames) engine.StepFrames(1);
    ASSERT_EQ(first, 1);
    if (!c.fromTheCallback) {
      engine.StepFrames(5);
      t.Show([&] { ++second; });
    }
    engine.StepFrames(10);
    EXPECT_EQ(second, 0) << "the doors close again first";
    EXPECT_LT(RunToEnd(t), 120);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(t.IsShowing());
    // The callbacks refer to this pass's locals, and the next pass builds another panel of the
    // same name, so this one is removed at once.
    engine::SceneObject::DestroyImmediate(t.GetSceneObject());
  }
}

TEST_F(TransitionPanelTest, AShowBeforeTheFirstFrameStillRunsItsDoors) {
  // Assembled here because Build steps a frame, and this Show has to come before the panel has
  // started and switched itself off.
  engine::SceneObject& o = engine::SceneObject::Create("TransitionPanel", ui);
  auto& a = o.AddComponent<engine::Animator>();
  a.SetController(engine::AnimatorControllers::Load("animations/ui/Transition.json"));
  TransitionPanel& t = o.AddComponent<TransitionPanel>();
  int runs = 0;
  t.Show([&] { ++runs; });  // e.g. the tutorial starting a run as the scene comes up
  RunToEnd(t);
  EXPECT_EQ(runs, 1);
}

TEST_F(TransitionPanelTest, AStateBehaviourCanMarkTheDoorsShut) {
  // With no clips, only the behaviour on Shut can tell the panel that the doors are closed.
  // Opening has no way out, so the hiding has to come from leaving Shut.
  auto controller = engine::AnimatorControllers::Parse(R"({
    "parameters": [],
    "defaultState": "Closing",
    "states": [
      {"name": "Closing"},
      {"name": "Shut", "behaviours": ["TransitionPanelBehaviour"]},
      {"name": "Opening"}
    ],
    "transitions": [
      {"from": "Closing", "to": "Shut", "hasExitTime": true, "exitTime": 0.2},
      {"from": "Shut", "to": "Opening", "hasExitTime": true, "exitTime": 0.2}
    ],
    "clips": []
  })",
                                                       "test");
  ASSERT_TRUE(controller);
  TransitionPanel& t = Build(controller);
  int runs = 0;
  t.Show([&] { ++runs; });
  EXPECT_LT(RunToEnd(t), 120) << "leaving the state hides the transition";
  EXPECT_EQ(runs, 1);
}

}  // namespace
