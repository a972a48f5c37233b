// Engine core: the cost of one frame with many components stepping, and proof that a
// steady frame does not touch the heap.
#include <benchmark/benchmark.h>

#include "bench/support/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0.0f;
  void Update() override {
    angle += 90.0f * 0.016f;
    GetTransform().SetLocalPosition({angle * 0.001f, 0.0f, 0.0f});
  }
  void LateUpdate() override { benchmark::DoNotOptimize(GetTransform().Position()); }
};

void BM_FrameWithActiveComponents(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine.Time().fixedStep = true;
  const int count = static_cast<int>(state.range(0));
  engine::SceneObject& root = engine::SceneObject::Create("root");
  for (int i = 0; i < count; ++i) engine::SceneObject::Create("spinner", &root).AddComponent<Spinner>();
  engine.StepFrames(120);  // warm-up: starts, list merges, capacities settle
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  guard.Finish();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(500)->Arg(5000);

void BM_ToggleActive(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine.Time().fixedStep = true;
  engine::SceneObject& root = engine::SceneObject::Create("root");
  for (int i = 0; i < 500; ++i) engine::SceneObject::Create("spinner", &root).AddComponent<Spinner>();
  engine.StepFrames(120);
  // A first round sizes the pending lists; the measured rounds must reuse them.
  root.SetActive(false);
  engine.Step(1.0f / 60.0f);
  root.SetActive(true);
  engine.Step(1.0f / 60.0f);
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) {
    root.SetActive(false);
    engine.Step(1.0f / 60.0f);
    root.SetActive(true);
    engine.Step(1.0f / 60.0f);
  }
  guard.Finish();
}
BENCHMARK(BM_ToggleActive);

}  // namespace
