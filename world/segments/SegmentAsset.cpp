/*
 * Holds a segment's cells and tallies them lazily: the methods here that change cells only mark
 * the counts stale, and the next Counts call walks the grid once.
 */
#include "world/segments/SegmentAsset.h"

SegmentAsset::SegmentAsset() { Reset(); }

void SegmentAsset::Set(Point p, const SegmentCell& cell) {
  grid[p.z * Columns + p.x] = cell;
  InvalidateCounts();
}

Point SegmentAsset::Wrap(Point p) {
  // The C++ remainder keeps the sign of its left operand, hence the added second step: (-1, 33)
  // becomes (26, 1).
  return {((p.x % Columns) + Columns) % Columns, ((p.z % height) + height) % height};
}

const SegmentCounts& SegmentAsset::Counts() const {
  ValidateCounts();
  return counts;
}

void SegmentAsset::ValidateCounts() const {
  if (!counts.invalidated) return;
  counts = SegmentCounts{};
  counts.invalidated = false;
  for (const SegmentCell& cell : grid) {
    // Off-road cells hold Pellet by default, so counting pickups without this test would inflate
    // pelletCount.
    if (cell.isRoad) {
      ++counts.roadCount;
      if (cell.pickup == PickupType::Pellet) ++counts.pelletCount;
      if (cell.pickup == PickupType::Powerup) ++counts.powerupCount;
    }
    if (cell.enemy != EnemyType::None) ++counts.enemyCount;
  }
}

void SegmentAsset::Reset() {
  grid.assign(static_cast<std::size_t>(Columns * height), SegmentCell{});
  InvalidateCounts();
}

void SegmentAsset::SetCells(std::vector<SegmentCell> cells) {
  grid = std::move(cells);
  InvalidateCounts();
}
