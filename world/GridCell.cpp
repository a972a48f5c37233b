#include "world/GridCell.h"

#include "foundation/ObjectPool.h"

namespace {
// Hands a live piece back to its pool; a template reference is left alone by the pool.
void Despawn(Poolable* item) { ObjectPool::Despawn(item); }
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
  pickupKind = PickupType::None;
  if (prop) Despawn(prop);
  enemy = nullptr;
  prop = nullptr;
}
