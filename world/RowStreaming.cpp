#include "world/RowStreaming.h"

#include <algorithm>

#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "foundation/BWLog.h"
#include "foundation/ObjectPool.h"
#include "foundation/Poolable.h"
#include "world/Grid.h"
#include "world/layout/RoadLayout.h"
#include "world/RiggedCar.h"
#include "world/spawn/SpawnPlacement.h"

namespace {

constexpr int PositiveModulo(int value, int cycle) { return ((value % cycle) + cycle) % cycle; }

}  // namespace

RowStreaming::RowStreaming(engine::Component& owner, Grid& grid, RoadLayout& layout, SpawnPlacement& placement,
                           RoadLayoutListener& listener)
    : owner(owner), grid(grid), layout(layout), placement(placement), listener(listener) {}

void RowStreaming::PrepareReport() {
  // Every counter exists from the start, so that counting never allocates and the
  // report always has the same keys.
  segmentReportPaths.clear();
  for (const auto& segment : layout.Segments().All()) {
    std::string path = "world.segmentsApplied." + segment->Name();
    engine::Report::Add(path, 0);
    segmentReportPaths.emplace_back(segment.get(), std::move(path));
  }
  engine::Report::SetInt("world.rowsReached", 0);
}

void RowStreaming::Clear() {
  layoutBroken = false;
  zVisibleMax = 0;
  zVisibleMin = -1;
  for (Poolable*& slot : sideGrid) {
    ObjectPool::Despawn(slot);
    slot = sideCellTemplate;
  }
}

void RowStreaming::CountSegment(const SegmentAsset& segment) {
  ++segmentsApplied;
  for (const auto& [asset, path] : segmentReportPaths) {
    if (asset == &segment) {
      engine::Report::Add(path);
      break;
    }
  }
}

void RowStreaming::Follow(int pz) {
  SpawnOrDespawnGrid(zVisibleMax, pz + visibleRowsAbove, +1);
  SpawnOrDespawnGrid(zVisibleMin, std::max(-1, pz - visibleRowsBelow), -1);
  if (pz > rowsReached) {
    rowsReached = pz;
    engine::Report::SetInt("world.rowsReached", rowsReached);
  }
}

void RowStreaming::SpawnOrDespawnGrid(int& zVisible, int zNew, int direction) {
  while (zNew >= layout.ZLength() && !layoutBroken) {
    const int before = layout.ZLength();
    try {
      layout.ApplySegment(layout.NextSegment(), &listener);
    } catch (const std::exception& error) {
      // A segment library with a broken chain: say so once and stop filling, rather
      // than fail again every frame. The rows already finished stay shown.
      Brindlewick::BWLog::LogError(std::string("No segment can follow row ") + std::to_string(before) + ": " +
                                   error.what());
    }
    if (layout.ZLength() <= before) layoutBroken = true;
  }
  if (layoutBroken) {
    // Only finished rows are shown: the top row of the last segment waits for the next
    // one; and the bottom edge never passes the top one, however far the car goes.
    zNew = direction > 0 ? std::min(zNew, std::max(zVisible, layout.ZLength() - 1)) : std::min(zNew, zVisibleMax - 1);
  }
  if (Grid::RowWalker& shrink = Grid::Rows(zNew, zVisible); shrink.Direction() == direction)
    for (Point p : shrink) DespawnCell(p);
  if (Grid::RowWalker& grow = Grid::Rows(zVisible, zNew); grow.Direction() == direction)
    for (Point p : grow) SpawnCell(p);
  SpawnOrDespawnSideGrid(zVisible, zNew, direction);
  zVisible = zNew;
}

void RowStreaming::SpawnOrDespawnSideGrid(int zVisible, int zNew, int direction) {
  // Arithmetic shift right by 5 is floor division by 32, negative rows included.
  const int newIndex = (zNew + direction * (sideCellHeight - 1)) >> sideCellHeightPower;
  const int oldIndex = (zVisible + direction * (sideCellHeight - 1)) >> sideCellHeightPower;
  for (int i = oldIndex - direction; direction * i >= direction * newIndex; i -= direction) {
    Poolable*& slot = sideGrid[static_cast<std::size_t>(PositiveModulo(i, sideGridLength))];
    if (Poolable* templ = ObjectPool::Despawn(slot)) slot = templ;
  }
  for (int i = oldIndex; direction * i < direction * newIndex; i += direction) {
    Poolable*& slot = sideGrid[static_cast<std::size_t>(PositiveModulo(i, sideGridLength))];
    const engine::Vector3 position(0.0f, 0.0f, static_cast<float>(sideCellHeight * i));
    if (Poolable* piece = ObjectPool::Spawn(slot, position, &owner.GetSceneObject())) slot = piece;
  }
}

void RowStreaming::SpawnCell(Point point) {
  GridCell& cell = grid[point];
  engine::SceneObject* root = &owner.GetSceneObject();
  const engine::Vector3 position(static_cast<float>(point.x), 0.0f, static_cast<float>(point.z));
  // A null reference or one that is already a live copy spawns nothing.
  if (Poolable* road =
          ObjectPool::Spawn(cell.road, position, engine::EulerDegrees(0.0f, cell.roadRotation, 0.0f), root))
    cell.road = road;
  if (Poolable* pickup = ObjectPool::Spawn(cell.pickup, position, root)) cell.pickup = pickup;
  if (const EnemyInfo* enemy = cell.enemy) {
    // Created once, however often the row is shown; from now on the car lives on its own.
    cell.enemy = nullptr;
    if (Poolable* car = ObjectPool::Spawn(enemy->enemyTemplate, position, root)) {
      if (auto* rigged = dynamic_cast<RiggedCar*>(car)) rigged->SetRig(placement.GetEnemyRigTemplate(*enemy));
    }
  }
  if (Poolable* prop = ObjectPool::Spawn(cell.prop, position + cell.propPosition, root)) cell.prop = prop;
}

void RowStreaming::DespawnCell(Point point) {
  GridCell& cell = grid[point];
  // The row goes back to holding templates, so it can be shown again later.
  for (Poolable** reference : {&cell.road, &cell.pickup, &cell.prop}) {
    if (Poolable* item = *reference)
      if (Poolable* templ = ObjectPool::Despawn(item)) *reference = templ;
  }
}
