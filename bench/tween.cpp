// Tweens and animators: the cost of a frame with many tweens running, proof that a game
// starting tweens every frame (a pop per pickup, a coin-storm sequence, delayed calls)
// does not touch the heap once the tween pool has grown, and the same for animators
// that pose objects, fire events and switch states every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

void BM_FrameWithRunningTweens(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine.Time().fixedStep = true;
  const int count = static_cast<int>(state.range(0));
  std::vector<float> values(count, 0.0f);
  for (int i = 0; i < count; ++i) {
    float* v = &values[i];
    engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  engine.StepFrames(10);
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) engine.Step(Frame);
  guard.Finish();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(100)->Arg(2000);

// Every frame: a pickup pops (punch on its scale), a delayed call returns it later,
// and a small sequence flies a coin (scale in, move, callback, scale out).
void StartPickupTweens(std::vector<engine::SceneObject*>& coins, int frame, int& returned) {
  engine::SceneObject& coin = *coins[frame % coins.size()];
  engine::Transform& t = coin.GetTransform();
  engine::Tweens::PunchScale(t, engine::Vector3(0.3f), 0.25f, 5, 1.0f);
  engine::Tweens::DelayedCall(
      0.5f, [&returned] { ++returned; }, true);
  engine::Sequence s = engine::Tweens::NewSequence();
  s.Append(engine::Tweens::Scale(t, 1.0f, 0.05f))
      .Append(engine::Tweens::LocalMove(t, {0, 5, 0}, 0.3f))
      .AppendCallback([&returned] { ++returned; })
      .Insert(0.25f, engine::Tweens::Scale(t, 0.0f, 0.05f));
  s.SetUpdate(true);
}

void BM_StartTweenPerPickup(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine.Time().fixedStep = true;
  std::vector<engine::SceneObject*> coins;
  for (int i = 0; i < 64; ++i) coins.push_back(&engine::SceneObject::Create("Coin"));
  int frame = 0, returned = 0;
  // Warm-up: long enough for tweens to end and their records to be reused.
  for (int i = 0; i < 240; ++i, ++frame) {
    StartPickupTweens(coins, frame, returned);
    engine.Step(Frame);
  }
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) {
    StartPickupTweens(coins, frame++, returned);
    engine.Step(Frame);
  }
  guard.Finish();
  benchmark::DoNotOptimize(returned);
  state.counters["active"] = engine::Tweens::ActiveCount();
}
BENCHMARK(BM_StartTweenPerPickup);

// A channel owner and an event receiver, as the UI and the game provide them.
struct FadingImage : engine::Component, engine::AnimatedProperties {
  float alpha = 0.0f;
  bool SetAnimatedFloat(std::string_view property, float value) override {
    if (property != "alpha") return false;
    alpha = value;
    return true;
  }
};
struct Blinker : engine::Component {
  int blinks = 0;
  bool OnAnimationEvent(std::string_view name) override {
    if (name != "Blink") return false;
    ++blinks;
    return true;
  }
};

constexpr const char* BlinkingPanel = R"({
  "parameters": [{"name": "Flip", "type": "trigger"}],
  "states": [{"name": "A", "clip": "Pulse", "loop": true}, {"name": "B", "clip": "Pulse", "loop": true}],
  "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5},
                  {"from": "B", "to": "A", "conditions": [{"parameter": "Flip"}]}],
  "clips": [{"name": "Pulse", "length": 0.5,
    "tracks": [{"property": "localScale.x", "keys": [[0, 1], [0.25, 1.2], [0.5, 1]]},
               {"path": "Icon", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 360]]},
               {"path": "Icon", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
               {"path": "Icon/Glow", "property": "active", "keys": [[0, true], [0.25, false]]}],
    "events": [{"time": 0.5, "name": "Blink"}]}]})";

void BM_FrameWithAnimators(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine.Time().fixedStep = true;
  auto controller = engine::AnimatorControllers::Parse(BlinkingPanel, "bench");
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& panel = engine::SceneObject::Create("Panel");
    engine::SceneObject& icon = engine::SceneObject::Create("Icon", &panel);
    icon.AddComponent<FadingImage>();
    engine::SceneObject::Create("Glow", &icon);
    panel.AddComponent<Blinker>();
    engine::Animator& animator = panel.AddComponent<engine::Animator>();
    animator.SetController(controller);
    animators.push_back(&animator);
  }
  engine.StepFrames(120);  // warm-up: every clip bound, every state entered once
  benchsupport::AllocationGuard guard(state);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 40 == 0)
      for (engine::Animator* a : animators) a->SetTrigger("Flip");
    engine.Step(Frame);
  }
  guard.Finish();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithAnimators)->Arg(100)->Arg(1000);

}  // namespace
