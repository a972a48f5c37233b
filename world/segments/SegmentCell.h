#pragma once
// One cell of a segment: road, the pickup kind of a road cell and the enemy that may start there.
#include "world/spawn/EnemyType.h"
#include "world/spawn/PickupType.h"

struct SegmentCell {
  bool isRoad = false;
  /// Pickup kind for a road cell (Pellet by default; meaningless off the road).
  PickupType pickup = PickupType::Pellet;
  /// Enemy kind that may start here; None for none.
  EnemyType enemy = EnemyType::None;

  bool operator==(const SegmentCell&) const = default;
};
