/*
 * Plays tween sequences on a fixed-step engine and checks when their steps and callbacks run.
 * Callbacks made by Mark add a name and frame number to a shared list, which the tests compare
 * with times worked out at 60 frames a second. The tweened floats are locals held by reference, so
 * they must outlive the steps that write them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tweens;

// Records what happened when, in frames of exactly 1/60 s.
class SequenceTest : public ::testing::Test {
 protected:
  SequenceTest() { engine.Time().fixedStep = true; }

  std::function<void()> Mark(std::string name) {
    // The frame number is read when the callback runs, not when it is made, so "a@60" means it
    // fired in frame 60.
    return [this, name] { events.push_back(name + "@" + std::to_string(engine::Time::FrameCount())); };
  }
  engine::TweenHandle Linear(float& v, float end, float duration) {
    // Linear is set explicitly because the default curve would not give 0.5 at half time.
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
  }

  engine::Engine engine;
  std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksKeepTheirTimes) {
  float a = 0, b = 0, c = 0;
  Sequence s = Tweens::NewSequence();
  // The prepended half second moves the callback at 0 as well: start lands in frame 30, and c ends
  // at 1.5 + 0.5 = 2.0 s, frame 120. Join leaves the end at 0.5, where the appended interval
  // begins.
  s.AppendCallback(Mark("start"))
      .Append(Linear(a, 1, 0.5f).OnComplete(Mark("a")))        // 0 .. 0.5
      .Join(Linear(b, 1, 0.25f).OnComplete(Mark("b")))         // 0 .. 0.25
      .AppendInterval(0.25f)                                   // .. 0.75
      .AppendCallback(Mark("gap"))                             // 0.75
      .Insert(1.0f, Linear(c, 1, 0.5f).OnComplete(Mark("c")))  // 1.0 .. 1.5
      .InsertCallback(0.5f, Mark("half"))
      .PrependInterval(0.5f);  // everything 0.5 s later
  s.OnComplete(Mark("done"));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);

  // Frame 45 is 0.75 s, so 0.25 s into the shifted steps: a is halfway and b has just ended.
  engine.StepFrames(30 + 15);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FLOAT_EQ(c, 0.0f);
  engine.StepFrames(200);
  EXPECT_FLOAT_EQ(c, 1.0f);
  const std::vector<std::string> expected = {"start@30", "b@45", "a@60", "half@60", "gap@75", "c@120", "done@120"};
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ALongFrameFiresEverySkippedCallbackOnceInOrder) {
  float a = 0;
  Sequence s = Tweens::NewSequence();
  s.InsertCallback(0.2f, Mark("one")).InsertCallback(0.1f, Mark("zero")).Append(Linear(a, 1, 0.3f));
  s.AppendCallback(Mark("end"));
  engine.Time().fixedStep = false;
  // Raised so that a 0.9 s step counts in full. The second frame then goes from 0.05 to 0.95 s,
  // past three callbacks at once, and the third frame must repeat none.
  engine.Time().maximumDeltaTime = 1.0f;
  engine.Step(0.05f);
  engine.Step(0.9f);
  engine.Step(0.9f);
  EXPECT_FLOAT_EQ(a, 1.0f);
  const std::vector<std::string> expected = {"zero@2", "one@2", "end@2"};
  EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, RestartLoopsReplayStepsAndCallbacksOncePerLoop) {
  float a = 0;
  Sequence s = Tweens::NewSequence();
  // 0.21 s is 12.6 frames, so the callback falls in frame 13, then 30 frames later in each further
  // loop.
  s.Append(Linear(a, 1, 0.5f)).InsertCallback(0.21f, Mark("cb"));
  s.SetLoops(3, LoopType::Restart);
  engine.StepFrames(45);
  EXPECT_NEAR(a, 0.5f, 1e-4f);  // rewound for the second loop
  engine.StepFrames(100);
  EXPECT_FLOAT_EQ(a, 1.0f);
  const std::vector<std::string> expected = {"cb@13", "cb@43", "cb@73"};
  EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwards) {
  float a = 0;
  Sequence s = Tweens::NewSequence();
  s.Append(Linear(a, 1, 0.5f));
  s.SetLoops(2, LoopType::Yoyo);
  engine.StepFrames(45);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  engine.StepFrames(30);
  // A Restart loop would also give 0.5 at frame 45; ending at 0 is what proves the way back.
  EXPECT_FLOAT_EQ(a, 0.0f);
}

TEST_F(SequenceTest, NestedSequencesAndAppendingToARunningOne) {
  float a = 0, b = 0;
  Sequence inner = Tweens::NewSequence();
  inner.AppendInterval(0.25f).Append(Linear(a, 1, 0.25f)).AppendCallback(Mark("inner"));
  Sequence outer = Tweens::NewSequence();
  // inner lasts 0.5 s, so both markers fall in frame 30 and the nested one must come first.
  outer.Append(inner).AppendCallback(Mark("outer"));
  engine.StepFrames(20);
  // Added while running: plays after what is there.
  outer.Append(Linear(b, 1, 0.5f)).AppendCallback(Mark("late"));
  engine.StepFrames(25);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  engine.StepFrames(60);
  const std::vector<std::string> expected = {"inner@30", "outer@30", "late@60"};
  EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsStepsAndCompletingRunsTheRest) {
  for (bool complete : {false, true}) {
    events.clear();
    float a = 0;
    int target = 0;
    Sequence s = Tweens::NewSequence();
    auto child = Linear(a, 1, 1.0f);
    s.Append(child).AppendCallback(Mark("end"));
    // Only the sequence carries the target; child has none of its own and must go down with it.
    s.SetTarget(&target);
    engine.StepFrames(10);
    Tweens::Kill(&target, complete);
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(a == 1.0f, complete);
    EXPECT_EQ(events.size(), complete ? 1u : 0u);
    engine.StepFrames(90);
    EXPECT_EQ(events.size(), complete ? 1u : 0u);
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, ATweenJoinsOneSequenceOnly) {
  float a = 0;
  auto child = Linear(a, 1, 0.5f);
  Sequence first = Tweens::NewSequence();
  Sequence second = Tweens::NewSequence();
  first.Append(child);
  // child already belongs to first, so this adds nothing and second stays empty.
  second.Append(child);
  EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
  engine.StepFrames(30);
  EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, UnscaledSequenceRunsAtTimeScaleZero) {
  float a = 0;
  Sequence s = Tweens::NewSequence();
  s.Append(Linear(a, 1, 0.5f)).AppendCallback(Mark("end"));
  s.SetUpdate(true);
  engine::Time::SetTimeScale(0.0f);
  engine.StepFrames(31);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_EQ(events.size(), 1u);
}

}  // namespace
