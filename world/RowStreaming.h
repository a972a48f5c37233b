#pragma once
// RowStreaming: the band of shown rows around the player's car. Rows z with
// zVisibleMin < z < zVisibleMax are shown from pooled pieces; rows ahead are filled a
// segment at a time (through the layout) before they are shown, and the side strip
// pieces (one per 32 rows) come and go with the band. It also counts the segments
// applied and the furthest row reached for the report.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "world/Point.h"

class Grid;
class GridCell;
class Poolable;
class RoadLayout;
class RoadLayoutListener;
class SegmentAsset;
class SpawnPlacement;
namespace engine {
class Component;
}

class RowStreaming {
 public:
  static constexpr int sideCellHeightPower = 5;
  static constexpr int sideCellHeight = 1 << sideCellHeightPower;
  static constexpr int sideGridLength = 8;

  // ---- scene data (set when the scene is assembled, before the first frame) ----
  int visibleRowsAbove = 24;
  int visibleRowsBelow = 10;
  Poolable* sideCellTemplate = nullptr;

  /// Pieces are shown under `owner`'s object; segments are applied with `listener`
  /// hearing of every segment, cell and finished row.
  RowStreaming(engine::Component& owner, Grid& grid, RoadLayout& layout, SpawnPlacement& placement,
               RoadLayoutListener& listener);

  /// Makes the report's segment and row counters (once, so counting allocates nothing).
  void PrepareReport();
  /// Back to nothing shown: bounds reset, side strip slots back to the template.
  void Clear();
  /// Moves both edges of the band to follow the car's row `pz`.
  void Follow(int pz);
  /// Moves one edge of the shown band to `zNew`, filling rows ahead first.
  void SpawnOrDespawnGrid(int& zVisible, int zNew, int direction);
  /// Shows or hides the side strip pieces when one edge moves.
  void SpawnOrDespawnSideGrid(int zVisible, int zNew, int direction);
  void SpawnCell(Point point);
  void DespawnCell(Point point);
  /// Counts a segment the layout is applying.
  void CountSegment(const SegmentAsset& segment);

  int ZVisibleMin() const { return zVisibleMin; }
  int ZVisibleMax() const { return zVisibleMax; }
  /// Segments applied since the session was created (all runs).
  long long SegmentsApplied() const { return segmentsApplied; }
  /// The side strip slot i (a template while its band is hidden, the live piece while shown).
  Poolable* SideSlot(int i) const { return sideGrid[static_cast<std::size_t>(i)]; }

 private:
  engine::Component& owner;
  Grid& grid;
  RoadLayout& layout;
  SpawnPlacement& placement;
  RoadLayoutListener& listener;
  std::array<Poolable*, sideGridLength> sideGrid{};
  int zVisibleMax = 0;
  int zVisibleMin = -1;
  bool layoutBroken = false;  // no segment could be applied; cleared by Clear

  // Report paths made once, so counting during a run allocates nothing.
  std::vector<std::pair<const SegmentAsset*, std::string>> segmentReportPaths;
  int rowsReached = 0;
  long long segmentsApplied = 0;
};
