#pragma once
// GridCell: everything the session knows about one cell of the run grid.
#include "engine/core/Math.h"
#include "world/GridCellGroup.h"
#include "world/Point.h"
#include "world/spawn/PickupType.h"

class Poolable;
class EnemyInfo;

class GridCell {
 public:
  /// The absolute coordinate of the row currently stored here (x in 0..26, z not wrapped).
  /// A change to it or to `mask` is counted in the grid's RoadsRevision.
  Point point;
  /// Road. Changed only through the layout's road-mask operations, which keep neighbours in step.
  bool isRoad = false;
  /// Taken for prop placement: road cells, cells under a placed prop, the start cell.
  bool isProp = false;
  /// Copied from a segment and not yet grouped.
  bool isVisitable = false;
  /// Which of the 8 neighbours are road (bit 0 up, then clockwise; see CellMask).
  unsigned mask = 0;
  /// How many of the 4 edge neighbours are road.
  int count = 0;
  /// The piece for this cell: its template while hidden, the live copy while shown; null before one is chosen.
  Poolable* road = nullptr;
  /// Rotation of the piece about the vertical axis, degrees.
  float roadRotation = 0.0f;
  /// Ground kind (meaningful for non-road cells).
  GridCellGroup group = GridCellGroup::Grass;
  /// Pickup template, or the live pickup while shown; null when none.
  Poolable* pickup = nullptr;
  /// What `pickup` is, set when it is placed; None when there is none.
  PickupType pickupKind = PickupType::None;
  /// Enemy kind to create when the row is first shown; null when none or once created.
  const EnemyInfo* enemy = nullptr;
  /// Prop template anchored here, or the live prop while shown; null when none.
  Poolable* prop = nullptr;
  /// Offset of the prop from the cell centre.
  engine::Vector3 propPosition{0.0f, 0.0f, 0.0f};

  /// Clears road state and masks, then SemiReset().
  void Reset();
  /// Drops pieces, pickup, enemy and prop (live ones go back to the pool); keeps road state and masks.
  void SemiReset();
};
