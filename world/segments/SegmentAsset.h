#pragma once
// SegmentAsset: a hand-made block of rows, 27 columns wide (normally 32 rows), saying
// for every cell whether it is road, what a road cell carries and which enemy starts there.
// Cell (x, z) is element z * 27 + x; row 0 is the bottom row.
#include <string>
#include <vector>

#include "world/Point.h"
#include "world/segments/SegmentCell.h"
#include "world/segments/SegmentCounts.h"
#include "world/segments/SegmentTransitionType.h"

class SegmentAsset {
 public:
  /// Default number of rows of a new segment.
  static constexpr int height = 32;
  static constexpr int Columns = 27;

  /// A segment of 32 empty rows (see Reset).
  SegmentAsset();

  /// grid length / 27.
  int Rows() const { return static_cast<int>(grid.size()) / Columns; }
  SegmentTransitionType LowerTransitionType() const { return lowerTransitionType; }
  SegmentTransitionType UpperTransitionType() const { return upperTransitionType; }
  void SetLowerTransitionType(SegmentTransitionType type) { lowerTransitionType = type; }
  void SetUpperTransitionType(SegmentTransitionType type) { upperTransitionType = type; }
  /// Display and analytics name.
  const std::string& Name() const { return segmentName; }
  void SetName(std::string name) { segmentName = std::move(name); }

  /// The cell at segment-local p (p must lie inside the segment).
  const SegmentCell& operator[](Point p) const { return grid[p.z * Columns + p.x]; }
  /// Stores the cell at segment-local p and invalidates the counts.
  void Set(Point p, const SegmentCell& cell);
  /// (x modulo 27, z modulo 32), both into their range.
  static Point Wrap(Point p);

  /// The counts, recomputed first when invalidated (the cache is refreshed even on a const segment).
  const SegmentCounts& Counts() const;
  /// Marks the counts for recomputation.
  void InvalidateCounts() { counts.invalidated = true; }
  /// Recounts the cells when the counts are invalidated.
  void ValidateCounts() const;
  /// 27 x 32 default cells (not road, Pellet, no enemy); counts invalidated.
  void Reset();
  /// Replaces all cells (length must be a multiple of 27); counts invalidated.
  void SetCells(std::vector<SegmentCell> cells);

 private:
  std::vector<SegmentCell> grid;
  SegmentTransitionType lowerTransitionType = SegmentTransitionType::Full;
  SegmentTransitionType upperTransitionType = SegmentTransitionType::Full;
  mutable SegmentCounts counts;
  std::string segmentName;
};
