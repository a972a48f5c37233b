/*
 * Runs single tweens through their whole life: delay, easing, loops, completion, kill, pause and
 * the loss of the object they move. A tween reads its start through a getter and writes through a
 * setter, both capturing test variables by reference, and moves only when the engine is stepped.
 * Durations are turned into frame counts at 60 a second, so the checks fall on or right beside the
 * frame where something must change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tweens;
using engine::Vector3;

// Frames are exactly 1/60 s; durations in whole frames keep the arithmetic exact.
constexpr float Frame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() { engine.Time().fixedStep = true; }
  engine::TweenHandle FloatTween(float end, float duration) {
    // The getter and setter go through the fixture, so tweens made here share one value; a test
    // needing two at once brings its own variable.
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  engine::Engine engine;
  float value = 0.0f;
};

TEST_F(TweenTest, FloatTweenReadsItsStartAfterTheDelayAndEndsExactly) {
  int completed = 0;
  FloatTween(10.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnComplete([&] { ++completed; });
  engine.StepFrames(10);
  value = 5.0f;  // changed during the delay: the tween starts from here
  // The delay is 15 frames, so 15 of the tween's 30 have run by now: halfway from 5 to 10 is 7.5.
  // A start read at creation would have given 5.
  engine.StepFrames(5 + 15);
  EXPECT_NEAR(value, 7.5f, 1e-3f);
  engine.StepFrames(15);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  // Running on past the end shows that the completion callback is not repeated.
  engine.StepFrames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  FloatTween(1.0f, 1.0f);
  engine.StepFrames(30);
  // Half of the time is left, and 1 - 0.5 * 0.5 = 0.75; a linear tween would be at 0.5.
  EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(TweenTest, IntTweenStepsThroughRoundedValues) {
  int counter = 0;
  std::vector<int> seen;
  Tweens::To([&] { return counter; },
             [&](int v) {
               counter = v;
               seen.push_back(v);
             },
             3, 0.5f)
      .SetEase(Ease::Linear);
  engine.StepFrames(40);
  EXPECT_EQ(counter, 3);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  // The first frame is 1/30 of the way, 0.1 of the distance to 3, which still comes out as 0.
  EXPECT_EQ(seen.front(), 0);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
  struct Case {
    int loops;
    LoopType type;
    int frames;
    float expected;
  };
  // A 0.5 s linear tween from 0 to 1.
  const Case cases[] = {
      {2, LoopType::Restart, 45, 0.5f},                                   // halfway through the second loop
      {2, LoopType::Restart, 120, 1.0f}, {2, LoopType::Yoyo, 45, 0.5f},   // on the way back
      {2, LoopType::Yoyo, 51, 0.3f},     {2, LoopType::Yoyo, 120, 0.0f},  // an even yoyo ends where it began
      {3, LoopType::Yoyo, 120, 1.0f},    {-1, LoopType::Restart, 60 * 10 + 15, 0.5f},
  };
  // With 30 frames to a loop, frame 51 is 21 frames into the way back: 1 - 21/30 = 0.3. The
  // endless case runs 615 frames, which is 20 whole loops and half of the next.
  for (const Case& c : cases) {
    // Tweens started in this pass are stepped by this engine, not the fixture's, so one left
    // unfinished does not run on into the next case.
    engine::Engine local;
    local.Time().fixedStep = true;
    float v = 0.0f;
    int completed = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { ++completed; });
    local.StepFrames(c.frames);
    EXPECT_NEAR(v, c.expected, 1e-3f) << c.loops << " loops, " << c.frames << " frames";
    // Completion belongs to the last loop, not to each one: two loops need 60 frames, so the cases
    // at 45 and 51 expect none. An endless tween never reports it.
    EXPECT_EQ(completed, c.loops > 0 && c.frames >= 30 * c.loops ? 1 : 0);
  }
}

TEST_F(TweenTest, CompleteEndsAnEndlessLoopAfterItsCurrentLoop) {
  auto h = FloatTween(1.0f, 1.0f).SetLoops(-1).SetEase(Ease::Linear);
  // One and a half loops in, value would be 0.5; Complete must take it to the end of the loop and
  // stop there.
  engine.StepFrames(90);
  h.Complete();
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompletion) {
  for (bool complete : {false, true}) {
    engine::Engine local;
    local.Time().fixedStep = true;
    int target = 0, other = 0;
    float a = 0.0f, b = 0.0f;
    int completedA = 0, killedA = 0;
    Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f)
        .SetTarget(&target)
        .OnComplete([&] { ++completedA; })
        .OnKill([&] { ++killedA; });
    Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f).SetTarget(&other);
    local.StepFrames(10);
    EXPECT_TRUE(Tweens::IsTweening(&target));
    // Kill returns how many tweens it ended. OnKill runs either way, while OnComplete runs only
    // when completion is asked for.
    EXPECT_EQ(Tweens::Kill(&target, complete), 1);
    EXPECT_FALSE(Tweens::IsTweening(&target));
    EXPECT_EQ(completedA, complete ? 1 : 0);
    EXPECT_EQ(killedA, 1);
    const float frozen = a;
    // After 10 of 60 frames the tween is far from 1, so reaching exactly 1 can only come from the
    // completing kill.
    EXPECT_EQ(frozen == 1.0f, complete);
    local.StepFrames(60);
    EXPECT_EQ(a, frozen);      // no step after the kill
    EXPECT_FLOAT_EQ(b, 1.0f);  // the other target's tween carried on
    EXPECT_EQ(killedA, 1);
  }
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPaused) {
  float game = 0.0f, real = 0.0f;
  int gameCalls = 0, realCalls = 0;
  Tweens::To([&] { return game; }, [&](float x) { game = x; }, 1.0f, 0.5f);
  Tweens::To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 0.5f).SetUpdate(true);
  Tweens::DelayedCall(0.5f, [&] { ++gameCalls; });
  Tweens::DelayedCall(
      0.5f, [&] { ++realCalls; }, true);
  engine::Time::SetTimeScale(0.0f);
  // A full second passes, twice what the 0.5 s tweens need, yet those on game time must not have
  // moved.
  engine.StepFrames(60);
  EXPECT_FLOAT_EQ(game, 0.0f);
  EXPECT_EQ(gameCalls, 0);
  EXPECT_FLOAT_EQ(real, 1.0f);
  EXPECT_EQ(realCalls, 1);
  engine::Time::SetTimeScale(1.0f);
  // Exactly 30 frames are enough now, since the paused second left the game-time tweens at their
  // start.
  engine.StepFrames(30);
  EXPECT_FLOAT_EQ(game, 1.0f);
  EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, DelayedCallFiresOnceOnTime) {
  int calls = 0;
  Tweens::DelayedCall(
      0.75f, [&] { ++calls; }, true);
  // 0.75 s is 45 frames, so the call must not come in frame 44 and must come in the next.
  engine.StepFrames(44);
  EXPECT_EQ(calls, 0);
  engine.StepFrames(1);
  EXPECT_EQ(calls, 1);
  engine.StepFrames(100);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, TransformTweenEndsWhenItsObjectIsDestroyed) {
  auto& object = engine::SceneObject::Create("Coin");
  int killed = 0;
  auto h = Tweens::LocalMove(object.GetTransform(), {4, 0, 0}, 1.0f).OnKill([&] { ++killed; });
  engine.StepFrames(10);
  EXPECT_GT(object.GetTransform().LocalPosition().x, 0.0f);
  // Destroy only marks the object; its memory goes at the end of the frame. The tween has to end
  // itself after that, and still reports OnKill once.
  engine::SceneObject::Destroy(object);
  engine.StepFrames(1);  // freed at the end of this frame
  engine.StepFrames(2);  // the tween notices before touching it
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceCarriesOnPastAStepWhoseObjectIsGone) {
  auto& coin = engine::SceneObject::Create("Coin");
  int done = 0;
  engine::Sequence s = Tweens::NewSequence();
  s.Append(Tweens::LocalMove(coin.GetTransform(), {0, 5, 0}, 0.5f)).AppendCallback([&] { ++done; });
  engine.StepFrames(5);
  engine::SceneObject::Destroy(coin);
  // The lost step keeps its 30 frames or fewer in the sequence, so by frame 45 the callback after
  // it has run and the sequence is over.
  engine.StepFrames(40);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, TransformHelpersUseTheTransformAsTarget) {
  auto& object = engine::SceneObject::Create("Door");
  auto& t = object.GetTransform();
  Tweens::Scale(t, 2.0f, 0.5f);
  Tweens::LocalRotate(t, {0, 90, 0}, 0.5f);
  engine.StepFrames(30);
  EXPECT_NEAR(t.LocalScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(t.LocalEulerAngles().y, 90.0f, 1e-3f);
  Tweens::Move(t, {1, 2, 3}, 1.0f);
  // The scale and rotation finished in the 30 frames above, so only the move is left to count.
  EXPECT_EQ(Tweens::Kill(&t), 1);
}

TEST_F(TweenTest, StaleHandleNeverReachesTheNextTweenInItsSlot) {
  auto first = FloatTween(1.0f, 0.1f);
  engine.StepFrames(10);
  EXPECT_FALSE(first.IsActive());
  float other = 0.0f;
  auto second = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
  // first ended after 6 frames. Calls through its old handle must do nothing: a 5 s delay reaching
  // second would keep it from finishing in the 60 frames below.
  first.Kill();
  first.Pause();
  first.SetDelay(5.0f);
  EXPECT_TRUE(second.IsPlaying());
  engine.StepFrames(60);
  EXPECT_FLOAT_EQ(other, 1.0f);
  EXPECT_FALSE(first.IsComplete());
  EXPECT_EQ(first.Elapsed(), 0.0f);
}

TEST_F(TweenTest, PauseHoldsAndAutoKillOffKeepsTheCompletedTween) {
  auto h = FloatTween(1.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
  engine.StepFrames(15);
  h.Pause();
  engine.StepFrames(30);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_FALSE(h.IsPlaying());
  h.Play();
  // The 30 paused frames do not count: 15 before and 15 after make up the 0.5 s. With auto-kill
  // off the finished tween stays active until Kill is called.
  engine.StepFrames(15);
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(h.IsComplete());
  EXPECT_NEAR(h.Elapsed(), 0.5f, 1e-4f);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
  float other = 0.0f;
  engine::TweenHandle victim =
      Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  int spawned = 0;
  // This runs while the engine is stepping tweens, so ending one and adding another here must not
  // upset that step.
  FloatTween(1.0f, 0.1f).OnComplete([&] {
    victim.Kill();
    Tweens::DelayedCall(0.0f, [&] { ++spawned; });
  });
  engine.StepFrames(6);
  EXPECT_FALSE(victim.IsActive());
  const float frozen = other;
  engine.StepFrames(2);
  EXPECT_EQ(other, frozen);
  EXPECT_EQ(spawned, 1);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
  auto& object = engine::SceneObject::Create("Boost");
  auto& t = object.GetTransform();
  t.SetLocalPosition({1, 1, 0});
  float maxScale = 0.0f, maxOffset = 0.0f;
  // The peaks are gathered in OnUpdate because the end values say nothing about the motion
  // between.
  Tweens::PunchScale(t, Vector3(0.5f), 0.35f, 5, 1.0f).OnUpdate([&] {
    maxScale = std::max(maxScale, t.LocalScale().x);
  });
  Tweens::ShakePosition(t, 1.2f, {15, 15, 0}, 20, 120, false).OnUpdate([&] {
    maxOffset = std::max(maxOffset, glm::length(t.LocalPosition() - Vector3(1, 1, 0)));
  });
  // The punch lasts 21 frames and the shake 72, so both are still running at frame 10 and both are
  // over by frame 90.
  engine.StepFrames(10);
  EXPECT_NE(t.LocalPosition(), Vector3(1, 1, 0));
  engine.StepFrames(80);
  // Compared exactly, not nearly: a small leftover would add up when the effect is played again
  // and again.
  EXPECT_EQ(t.LocalScale(), Vector3(1.0f));
  EXPECT_EQ(t.LocalPosition(), Vector3(1, 1, 0));
  EXPECT_GT(maxScale, 1.2f);
  // The scale starts at 1 and the punch is 0.5, so 1.5 is the ceiling. The offset is likewise held
  // to the length of the strength vector, about 21.2.
  EXPECT_LE(maxScale, 1.5f);
  EXPECT_GT(maxOffset, 3.0f);
  EXPECT_LE(maxOffset, glm::length(Vector3(15, 15, 0)) + 1e-3f);
}

}  // namespace
