#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "world/GridCellGroup.h"
#include "world/Point.h"
#include "world/spawn/EnemyType.h"
#include "world/spawn/PickupType.h"

// What a pooled object of the run world is, for the renderer's hook and for tools. Game
// logic never reads the look; it only needs the object to be pooled and tagged.
class WorldPiece : public engine::Component {
 public:
  enum class Kind : std::uint8_t { Pickup, Prop, Tunnel, SideStrip, StartCell, EnemyCar, CarModel };

  Kind kind = Kind::Prop;
  /// Prop footprint in cells (columns x rows); 1 x 1 for everything else.
  Point footprint{1, 1};
  /// Ground a prop stands on.
  GridCellGroup group = GridCellGroup::Grass;
  /// Enemy kind of an enemy car.
  EnemyType enemyType = EnemyType::None;
  /// Pickup kind of a pickup.
  PickupType pickupType = PickupType::None;
};
