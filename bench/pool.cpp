// Object pool: the cost of spawning and despawning pooled copies, and proof that a
// warmed-up pool does not touch the heap. Also a frame with routines waiting.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routines.h"
#include "foundation/ObjectPool.h"

namespace {

struct Pellet : Poolable {
  int spawns = 0;
  void OnSpawn() override { ++spawns; }
};

// One row's worth of pellets spawned onto the road, then returned, as the session does
// when a row scrolls out of view.
void BM_SpawnDespawnRow(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine.Time().fixedStep = true;
  const int perRow = static_cast<int>(state.range(0));
  engine::SceneObject& templateObject = engine::SceneObject::CreateTemplate(
      "Pellet", [perRow](engine::SceneObject& o) { o.AddComponent<Pellet>().prewarmAmount = perRow; });
  Pellet* pelletTemplate = templateObject.GetComponent<Pellet>();
  engine::SceneObject& road = engine::SceneObject::Create("road");
  ObjectPool::PrewarmAll();
  std::vector<Pellet*> live(static_cast<std::size_t>(perRow), nullptr);
  auto round = [&] {
    for (int i = 0; i < perRow; ++i)
      live[static_cast<std::size_t>(i)] =
          ObjectPool::Spawn(pelletTemplate, engine::Vector3(static_cast<float>(i), 0.0f, 1.0f), &road);
    for (Pellet* p : live) ObjectPool::Despawn(p);
  };
  round();  // warm-up: pending lists of the engine reach their size
  engine.Step(1.0f / 60.0f);
  round();
  engine.Step(1.0f / 60.0f);
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) {
    round();
    engine.Step(1.0f / 60.0f);
  }
  guard.Finish();
  state.SetItemsProcessed(state.iterations() * perRow);
}
BENCHMARK(BM_SpawnDespawnRow)->Arg(27)->Arg(270);

struct Host : engine::Component {};

engine::Routine Waiting(int kind) {
  for (;;) {
    if (kind == 0) co_await engine::NextFrame{};
    else if (kind == 1) co_await engine::WaitSeconds{0.25f};
    else co_await engine::WaitRealSeconds{0.5f};
  }
}

// A frame in which many routines wait and resume.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine.Time().fixedStep = true;
  Host& host = engine::SceneObject::Create("host").AddComponent<Host>();
  for (int i = 0; i < state.range(0); ++i) engine::Routines::Start(host, Waiting(i % 3));
  engine.StepFrames(60);
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  guard.Finish();
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(100)->Arg(1000);

}  // namespace
