// Road layout: the cost of applying one segment (copy, joining rows, ground groups and
// piece choice) with the shipped libraries, and proof that it does not touch the heap.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/AssetFolder.h"
#include "world/Grid.h"
#include "world/layout/RoadLayout.h"

namespace {

struct LayoutFixture {
  LayoutFixture() {
    engine::Log::SetConsoleEnabled(false);
    engine.Time().fixedStep = true;
    engine::Random::InitState(1);
    layout.LoadCellMasks(AssetFolder("CellMasks"));
    layout.LoadSegments(AssetFolder("Segments"));
    layout.Clear();
    // Warm-up: a few laps of the ring so every work list has met its largest case.
    for (int i = 0; i < 40; ++i) layout.ApplySegment(layout.NextSegment(), nullptr);
  }
  engine::Engine engine;
  std::unique_ptr<Grid> grid = std::make_unique<Grid>();
  RoadLayout layout{*grid};
};

void BM_ApplySegment(benchmark::State& state) {
  LayoutFixture fixture;
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) fixture.layout.ApplySegment(fixture.layout.NextSegment(), nullptr);
  guard.Finish();
  state.SetItemsProcessed(state.iterations() * 32 * Grid::Columns);
  state.SetLabel("items = cells");
}
BENCHMARK(BM_ApplySegment);

// The steps on their own, over the rows of the last applied segment.
void BM_LayoutSteps(benchmark::State& state) {
  LayoutFixture fixture;
  RoadLayout& layout = fixture.layout;
  const SegmentAsset& segment = *layout.Segments().All()[1];
  const int z = layout.ZLength();
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: layout.CopySegmentToGrid(segment, z, nullptr); break;
      case 1:
        layout.CopySegmentToGrid(segment, z, nullptr);
        layout.ChooseRoadGroupsForRows(z, z + 32);
        break;
      default: layout.ChooseRoadTemplatesForRows(z, z + 32); break;
    }
  }
  guard.Finish();
  static const char* const names[] = {"copy", "copy+groups", "pieces"};
  state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_LayoutSteps)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
