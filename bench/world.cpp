// Run world: the per-frame streaming step while the car advances one row per frame —
// rows shown at the top and hidden at the bottom, a segment applied every few dozen
// frames (layout, spawn chances, props), the side strip moving along — and proof that
// once the pools are warm a frame of it does not touch the heap.
#include <benchmark/benchmark.h>

#include "bench/support/BenchSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "foundation/ObjectPool.h"
#include "foundation/Poolable.h"
#include "world/Game.h"
#include "foundation/ObjectPool.h"
#include "world/WorldContent.h"
#include "world/scenery/Clouds.h"
#include "world/scenery/GameProps.h"
#include "world/scenery/SegmentTracker.h"

namespace {

struct Session {
  Session() {
    engine::Log::SetConsoleEnabled(false);
    engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
    engine.Time().fixedStep = true;
    engine::Random::InitState(1);
    root = &engine::SceneObject::Create("Game");
    root->SetActive(false);
    engine::SceneObject& carObject = engine::SceneObject::Create("Car", root);
    car = &carObject.AddComponent<Poolable>();
    carObject.SetActive(false);
    game = &root->AddComponent<Game>();
    game->playerInstance = car;
    WorldContent::Assign(*game);
    root->AddComponent<GameProps>();
    root->AddComponent<SegmentTracker>();
    engine::SceneObject::Create("Clouds", root).AddComponent<Clouds>();
    root->SetActive(true);
    engine.StepFrames(1);
  }

  // One frame with the car a row further up.
  void Advance() {
    ++row;
    car->GetTransform().SetLocalPosition(engine::Vector3(13.0f, 0.0f, static_cast<float>(row)));
    engine.Step(1.0f / 60.0f);
    // In a run the cloud wall removes enemy cars left behind; stand in for it here so
    // the enemy pools are reused as they are in play.
    for (std::size_t i = root->ChildCount(); i-- > 0;) {
      engine::SceneObject& child = root->Child(i);
      if (child.ActiveSelf() && child.CompareTag("Enemy") &&
          child.GetTransform().LocalPosition().z < static_cast<float>(row - game->Streaming().visibleRowsBelow - 2))
        ObjectPool::Despawn(child.GetComponent<Poolable>());
    }
  }

  engine::Engine engine;
  engine::SceneObject* root = nullptr;
  Poolable* car = nullptr;
  Game* game = nullptr;
  int row = 6;
};

void BM_StreamingRowPerFrame(benchmark::State& state) {
  Session session;
  // Warm-up: about a thousand segments, over a hundred laps of the 256-row ring, so
  // every pool holds as many copies as a shown band of random content has needed.
  // (A pool still grows, once, the first time a band needs more copies of a template
  // than ever before; that is what the warm-up is for.)
  for (int i = 0; i < 30000; ++i) session.Advance();
  const long long segmentsBefore = session.game->Streaming().SegmentsApplied();
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) session.Advance();
  guard.Finish();
  state.SetItemsProcessed(state.iterations());
  state.counters["segments"] = static_cast<double>(session.game->Streaming().SegmentsApplied() - segmentsBefore);
}
BENCHMARK(BM_StreamingRowPerFrame)->Iterations(3000);

// One segment applied on its own (copy, joining rows, grouping, pieces, spawn chances,
// props and tunnels), with nothing shown.
void BM_ApplySegment(benchmark::State& state) {
  Session session;
  session.game->SetEditing(true);
  RoadLayout& layout = session.game->Layout();
  for (int i = 0; i < 200; ++i) layout.ApplySegment(layout.NextSegment(), session.game);
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) layout.ApplySegment(layout.NextSegment(), session.game);
  guard.Finish();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplySegment);

}  // namespace
