#include "world/GridCell.h"

#if __has_include("foundation/ObjectPool.h")
#include "foundation/ObjectPool.h"
#define ZP_GRID_HAS_POOL 1
#endif

namespace {
// Hands a piece back to its pool; a template reference is left alone.
void Despawn(Poolable* item) {
#ifdef ZP_GRID_HAS_POOL
  ObjectPool::Despawn(item);
#else
  (void)item;
#endif
}
}  // namespace

void GridCell::Reset() {
  isRoad = false;
  isProp = false;
  mask = 0;
  count = 0;
  SemiReset();
}

void GridCell::SemiReset() {
  isVisitable = false;
  isProp = isRoad;
  // Despawning a template does nothing; a live piece goes back to its pool.
  if (road) Despawn(road);
  road = nullptr;
  group = GridCellGroup::Grass;
  if (pickup) Despawn(pickup);
  pickup = nullptr;
  if (prop) Despawn(prop);
  enemy = nullptr;
  prop = nullptr;
}
