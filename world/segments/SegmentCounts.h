#pragma once
// Cached counts of a segment's cells (see SegmentAsset::Counts).

class SegmentCounts {
 public:
  /// The counts must be recomputed from the cells before use.
  bool invalidated = true;
  /// Road cells.
  int roadCount = 0;
  /// Road cells whose pickup is Pellet.
  int pelletCount = 0;
  /// Road cells whose pickup is Powerup.
  int powerupCount = 0;
  /// Cells with an enemy start (road or not).
  int enemyCount = 0;
};
