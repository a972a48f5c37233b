// Routines: when each kind of wait resumes, nesting, and every way a routine ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Allocations.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routines.h"
#include "tests/support/TestSupport.h"

using engine::Component;
using engine::Engine;
using engine::Routine;
using engine::RoutineHandle;
using engine::Routines;
using engine::SceneObject;

namespace {

// Lets a test put its own code into the component's frame callbacks; a callback left empty is
// skipped.
struct Host : Component {
  std::function<void()> onUpdate, onLate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLate) onLate();
  }
};

// Sets a flag when destroyed: proves that a routine's locals were torn down.
struct Sentinel {
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

class RoutineTest : public ::testing::Test {
 protected:
  // With the fixed step a frame lasts 1/60 s, so waits given in seconds end on a predictable
  // frame.
  RoutineTest() { engine.Time().fixedStep = true; }

  Host& MakeHost(const char* name = "host") { return SceneObject::Create(name).AddComponent<Host>(); }
  long long Frame() { return engine.Time().frameCount; }

  Engine engine;
  std::vector<std::string> log;
};

// Logs the frame number at every step. The coroutine frame keeps only references to the log and
// the engine, so both must outlive the routine.
Routine Steps(std::vector<std::string>& log, Engine& engine) {
  log.push_back("first@" + std::to_string(engine.Time().frameCount));
  co_await engine::NextFrame{};
  log.push_back("second@" + std::to_string(engine.Time().frameCount));
  co_await engine::NextFrame{};
  log.push_back("third@" + std::to_string(engine.Time().frameCount));
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndLaterStepsOncePerFrame) {
  Host& host = MakeHost();
  engine.StepFrames(1);
  RoutineHandle handle = Routines::Start(host, Steps(log, engine));
  EXPECT_EQ(log, (std::vector<std::string>{"first@1"}));
  EXPECT_TRUE(Routines::IsRunning(handle));
  // Frames 2 and 3 run the two remaining steps. Frame 4 has nothing left to resume and would show
  // up in the log if a step ran twice.
  engine.StepFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first@1", "second@2", "third@3"}));
  EXPECT_FALSE(Routines::IsRunning(handle));
  EXPECT_EQ(engine.GetService<engine::RoutineScheduler>().Count(), 0u);
}

TEST_F(RoutineTest, NextFrameFromUpdateDoesNotResumeInTheSameFrame) {
  Host& host = MakeHost();
  bool started = false;
  host.onUpdate = [&] {
    // Update comes round in all three frames; without this flag each one would start another
    // routine and mix its entries into the log.
    if (started) return;
    started = true;
    Routines::Start(host, Steps(log, engine));
  };
  engine.StepFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first@1", "second@2", "third@3"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  Host& host = MakeHost();
  host.onLate = [&] { log.push_back("late@" + std::to_string(Frame())); };
  engine.StepFrames(1);
  // Drops the "late@1" entry of the frame just run, so the log begins with the routine's first
  // frame.
  log.clear();
  // The lambda captures nothing and takes what it needs as parameters. Parameters are kept in the
  // coroutine frame, but captures stay in the lambda object, which a suspended routine may
  // outlive.
  auto routine = [](std::vector<std::string>& log, Engine& engine) -> Routine {
    co_await engine::EndOfFrame{};
    log.push_back("end@" + std::to_string(engine.Time().frameCount));
    co_await engine::NextFrame{};
    log.push_back("next@" + std::to_string(engine.Time().frameCount));
    co_await engine::EndOfFrame{};
    log.push_back("end@" + std::to_string(engine.Time().frameCount));
  };
  Routines::Start(host, routine(log, engine));
  engine.StepFrames(2);
  // A NextFrame wait begun at the end of frame 2 resumes in frame 3 ahead of LateUpdate, so the
  // EndOfFrame wait that follows can still be met in frame 3.
  EXPECT_EQ(log, (std::vector<std::string>{"late@2", "end@2", "next@3", "late@3", "end@3"}));
}

// Writes the frame in which the wait ended to doneAt, which the caller must keep in place while
// the routine runs.
Routine TimedWait(bool real, float seconds, long long& doneAt, Engine& engine) {
  if (real) co_await engine::WaitRealSeconds{seconds};
  else co_await engine::WaitSeconds{seconds};
  doneAt = engine.Time().frameCount;
}

TEST_F(RoutineTest, TimedWaitsFollowOrIgnoreTheTimeScale) {
  struct Case {
    bool real;
    float seconds;
    float timeScale;
    long long framesUntilDone;  // -1: still waiting after 300 frames
  };
  // At half scale one second takes 120 frames, and at scale 0 it never passes. Real time ignores
  // the scale: 0.5 s at scale 2 is still 30 frames. A real wait of zero or less goes on without
  // suspending, whereas a scaled wait of zero still costs one frame.
  const Case cases[] = {
      {false, 1.0f, 1.0f, 60}, {false, 1.0f, 0.5f, 120}, {false, 1.0f, 0.0f, -1}, {true, 1.0f, 0.0f, 60},
      {true, 0.5f, 2.0f, 30},  {true, 0.0f, 1.0f, 0},    {true, -1.0f, 1.0f, 0},  {false, 0.0f, 1.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "real " << c.real << " seconds " << c.seconds << " scale " << c.timeScale);
    // A new engine for each case starts the frame count afresh and keeps one case's time scale out
    // of the next. It has to exist before the host is created.
    Engine local;
    local.Time().fixedStep = true;
    local.Time().timeScale = c.timeScale;
    Host& host = SceneObject::Create("host").AddComponent<Host>();
    local.StepFrames(1);
    long long doneAt = -1;
    const long long start = local.Time().frameCount;
    Routines::Start(host, TimedWait(c.real, c.seconds, doneAt, local));
    local.StepFrames(300);
    // An untouched doneAt stays -1 and matches the "still waiting" cases. Otherwise the start is
    // taken off: begun at frame 1 and done at frame 61 gives 60.
    EXPECT_EQ(doneAt < 0 ? -1 : doneAt - start, c.framesUntilDone);
  }
}

TEST_F(RoutineTest, PredicateWaitsCheckAtOnceThenEveryFrame) {
  Host& host = MakeHost();
  int counter = 0;
  host.onUpdate = [&] { ++counter; };
  auto routine = [](int& counter, std::vector<std::string>& log) -> Routine {
    // A predicate that already holds does not suspend, which is why this entry is in the log as
    // soon as Start returns.
    co_await engine::WaitUntil{[&] { return true; }};
    log.push_back("until-true-no-wait");
    co_await engine::WaitUntil{[&] { return counter >= 3; }};
    log.push_back("until@" + std::to_string(counter));
    co_await engine::WaitWhile{[&] { return counter < 5; }};
    log.push_back("while@" + std::to_string(counter));
  };
  Routines::Start(host, routine(counter, log));
  EXPECT_EQ(log, (std::vector<std::string>{"until-true-no-wait"}));
  engine.StepFrames(10);
  // The counter rises by one per frame, so a check in every frame catches exactly 3 and 5;
  // skipping frames could overshoot them.
  EXPECT_EQ(log, (std::vector<std::string>{"until-true-no-wait", "until@3", "while@5"}));
}

Routine Child(std::vector<std::string>& log, bool& childLocalDestroyed) {
  // Destroyed with the child's coroutine frame, so the flag shows when the finished child was
  // cleaned up.
  Sentinel sentinel{&childLocalDestroyed};
  log.push_back("child-start");
  co_await engine::NextFrame{};
  log.push_back("child-end");
}

Routine Parent(std::vector<std::string>& log, bool& childLocalDestroyed) {
  log.push_back("parent-start");
  // The child's first step runs inside this await, in the same step as the parent, so both start
  // entries appear before any frame.
  co_await Child(log, childLocalDestroyed);
  log.push_back("parent-after-child");
  co_await engine::NextFrame{};
  log.push_back("parent-end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCallerResumes) {
  Host& host = MakeHost();
  bool childDestroyed = false;
  Routines::Start(host, Parent(log, childDestroyed));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  // One frame is enough for the child to finish and the parent to go on: returning from a nested
  // routine costs no extra frame.
  engine.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-after-child"}));
  EXPECT_TRUE(childDestroyed);
  engine.StepFrames(1);
  EXPECT_EQ(log.back(), "parent-end");
}

// Never finishes by itself, so the sentinel's flag can only be set by something ending the routine
// from outside.
Routine Forever(bool& localDestroyed) {
  Sentinel sentinel{&localDestroyed};
  for (;;) co_await engine::NextFrame{};
}

TEST_F(RoutineTest, RoutineEndsWithItsOwnerAndRunsItsLocalsDestructors) {
  struct Case {
    const char* name;
    std::function<void(Host&, RoutineHandle)> end;
  };
  const Case cases[] = {
      {"stop", [](Host&, RoutineHandle h) { Routines::Stop(h); }},
      {"stop all", [](Host& host, RoutineHandle) { Routines::StopAll(host); }},
      {"disable component", [](Host& host, RoutineHandle) { host.SetEnabled(false); }},
      {"deactivate object", [](Host& host, RoutineHandle) { host.GetSceneObject().SetActive(false); }},
      {"deactivate parent", [](Host& host, RoutineHandle) { host.GetSceneObject().Parent()->SetActive(false); }},
      {"destroy component", [](Host& host, RoutineHandle) { SceneObject::Destroy(host); }},
      {"destroy object", [](Host& host, RoutineHandle) { SceneObject::Destroy(host.GetSceneObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    local.Time().fixedStep = true;
    // The host needs a parent object for the case that deactivates the parent and expects the
    // routine below it to end.
    SceneObject& parent = SceneObject::Create("parent");
    Host& host = SceneObject::Create("host", &parent).AddComponent<Host>();
    bool destroyed = false;
    RoutineHandle handle = Routines::Start(host, Forever(destroyed));
    local.StepFrames(2);
    ASSERT_TRUE(Routines::IsRunning(handle));
    c.end(host, handle);
    // The handle has to report the end immediately. The locals and the scheduler's entry are only
    // checked after one more frame, so cleanup may wait until then.
    EXPECT_FALSE(Routines::IsRunning(handle));
    local.StepFrames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(local.GetService<engine::RoutineScheduler>().Count(), 0u);
  }
}

TEST_F(RoutineTest, ReenabledOwnerDoesNotReviveAnEndedRoutine) {
  Host& host = MakeHost();
  int steps = 0;
  auto routine = [](int& steps) -> Routine {
    for (;;) {
      ++steps;
      co_await engine::NextFrame{};
    }
  };
  Routines::Start(host, routine(steps));
  host.GetSceneObject().SetActive(false);
  host.GetSceneObject().SetActive(true);
  engine.StepFrames(3);
  // The single step is the one run inside Start. A revived routine would have counted on during
  // the three frames.
  EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentEndsTheRoutineAtOnce) {
  Host& host = MakeHost();
  host.GetSceneObject().SetActive(false);
  bool ran = false;
  // The argument lives in the coroutine frame: it expires when the frame is destroyed.
  auto token = std::make_shared<int>(0);
  // The token is moved into the routine's argument, so the coroutine frame is its only owner and
  // the weak pointer expires only if that frame is destroyed, even though its body never ran.
  std::weak_ptr<int> watch = token;
  auto routine = [](std::shared_ptr<int>, bool& ran) -> Routine {
    ran = true;
    co_return;
  };
  RoutineHandle handle = Routines::Start(host, routine(std::move(token), ran));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(watch.expired());
}

TEST_F(RoutineTest, RoutineMayStopItselfOrStartOthersMidStep) {
  Host& host = MakeHost();
  RoutineHandle self;
  bool destroyed = false;
  // The handle comes in by reference because it is not known until Start returns. The wait before
  // Stop gives the test time to assign it.
  auto stopper = [](RoutineHandle& self, bool& destroyed, std::vector<std::string>& log) -> Routine {
    Sentinel sentinel{&destroyed};
    co_await engine::NextFrame{};
    // Stopping itself does not cut the current step short: the code runs on to the next co_await
    // and is not resumed after it.
    Routines::Stop(self);
    log.push_back("after-stop-same-step");
    co_await engine::NextFrame{};
    log.push_back("never");
  };
  auto starter = [](Host& host, std::vector<std::string>& log, Engine& engine) -> Routine {
    co_await engine::NextFrame{};
    // Started during the scheduler's walk: first step now, the next one a frame later.
    Routines::Start(host, Steps(log, engine));
  };
  self = Routines::Start(host, stopper(self, destroyed, log));
  Routines::Start(host, starter(host, log, engine));
  engine.StepFrames(3);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(log, (std::vector<std::string>{"after-stop-same-step", "first@1", "second@2", "third@3"}));
}

TEST_F(RoutineTest, ErrorInANestedStepEndsTheWholeRoutineAndIsLogged) {
  Host& host = MakeHost();
  // Must be in place before the frames run, since the error is logged while the scheduler steps
  // the routine, not thrown at the test.
  testsupport::LogCapture capture;
  bool parentResumed = false;
  auto thrower = []() -> Routine {
    co_await engine::NextFrame{};
    throw std::runtime_error("bad step");
  };
  auto parent = [](decltype(thrower) thrower, bool& resumed) -> Routine {
    // The error leaves the child through this await, so the line after it is never reached and the
    // parent ends as well.
    co_await thrower();
    resumed = true;
  };
  RoutineHandle handle = Routines::Start(host, parent(thrower, parentResumed));
  engine.StepFrames(2);
  EXPECT_FALSE(parentResumed);
  EXPECT_FALSE(Routines::IsRunning(handle));
  EXPECT_TRUE(capture.Contains("bad step"));
}

TEST_F(RoutineTest, WaitingRoutinesAllocateNothingPerFrame) {
  Host& host = MakeHost();
  int counter = 0;
  host.onUpdate = [&] { ++counter; };
  auto looping = [](int& counter, int kind) -> Routine {
    for (;;) {
      switch (kind) {
        case 0: co_await engine::NextFrame{}; break;
        case 1: co_await engine::EndOfFrame{}; break;
        case 2: co_await engine::WaitSeconds{0.05f}; break;
        case 3: co_await engine::WaitRealSeconds{0.05f}; break;
        // The extra NextFrame is essential: while the predicate holds, WaitUntil does not suspend,
        // and the loop would spin forever inside one frame.
        default: co_await engine::WaitUntil{[&] { return counter % 7 == 0; }}; co_await engine::NextFrame{};
      }
    }
  };
  // Ten routines of each of the five kinds.
  for (int i = 0; i < 50; ++i) Routines::Start(host, looping(counter, i % 5));
  // Long enough for every kind to wait and resume at least once: 0.05 s is 3 frames, and the
  // counter reaches 7 in the seventh.
  engine.StepFrames(10);  // warm-up
  const auto before = engine::Allocations::Count();
  engine.StepFrames(120);
  EXPECT_EQ(engine::Allocations::Count() - before, 0u);
}

// Audio fades and music changes start a short routine each time: once the scheduler
// has seen its busiest moment, starting and finishing routines stays off the heap.
TEST_F(RoutineTest, StartingShortRoutinesReusesFramesAndEntriesAfterWarmUp) {
  Host& host = MakeHost();
  auto fade = [](int frames) -> Routine {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
  };
  auto burst = [&] {
    // The lengths cycle through 1, 2 and 3 frames, so routines end at different times and the five
    // frames below outlast the longest.
    for (int i = 0; i < 8; ++i) Routines::Start(host, fade(1 + i % 3));
    engine.StepFrames(5);  // all of them end
  };
  burst();  // warm-up: frames and entries are made once
  const auto before = engine::Allocations::Count();
  for (int round = 0; round < 20; ++round) burst();
  // 20 rounds of 8 make 160 starts. A single allocation in any of them, or in the frames between,
  // fails the test.
  EXPECT_EQ(engine::Allocations::Count() - before, 0u);
}

}  // namespace
