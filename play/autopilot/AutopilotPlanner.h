#pragma once
// AutopilotPlanner: picks the bot's next direction by a depth-limited search over the
// roads ahead. Every path of up to Depth cells from the decision point is scored by the
// pickups on it, how much nearer it brings the car to the rows ahead, and the danger of
// the enemy cars and the cloud wall along it; the first move of the best path wins.
//
// "Nearer" is measured along the roads, not in rows: a breadth-first pass from a goal row
// ahead gives every cell its number of steps to get there, so a pocket of road that
// leads nowhere counts as far away however high it reaches. The field is measured again
// only when its rows move (the car changed row) or a road in them changed; the search
// never allocates.
//
// Danger is judged per step k of a path (the car reaches its k-th cell after k cells of
// driving): an enemy is expected along its current heading, k × its speed ratio cells
// ahead (stopping where its road ends), and anywhere it could drive to by then along the
// roads; cells next to those are dangerous, the nearer steps the more. An enemy the car
// may eat (it is scared and the car invincible) draws the path instead.
#include <array>
#include <cstdint>
#include <limits>

#include "world/Point.h"

class Grid;

class AutopilotPlanner {
 public:
  static constexpr int Depth = 9;
  static constexpr int MaxThreats = 64;

  /// An enemy car as the planner sees it.
  struct Threat {
    ::Point cell;
    ::Point heading;
    /// Cells it drives for each cell the player drives.
    float speedRatio = 1.0f;
    /// The car may eat it (and it does not hurt).
    bool edible = false;
  };

  /// Where the decision is made.
  struct Situation {
    /// The centre the car stands on, or the next one it reaches.
    ::Point cell;
    /// The direction of travel (zero when standing).
    ::Point heading;
    /// Between centres: the centre behind the car (reversing goes there).
    bool betweenCentres = false;
    ::Point behind;
    /// The cloud wall's row: cells at or below it (plus a margin) are deadly.
    float cloudRow = -1000.0f;
    /// The car's power-up makes pellets that start power-ups worth less.
    bool powered = false;
    /// The car already turned round since its last centre: turning again needs a much
    /// better reason (an enemy ahead), never a small difference in the scores.
    bool turnedRound = false;
  };

  /// Rows behind the car that the distance field still covers.
  static constexpr int FieldRowsBehind = 16;
  /// Rows of the distance field (behind the car, the car's row and ahead up to the goal).
  static constexpr int FieldRows = 64;
  static_assert((FieldRows & (FieldRows - 1)) == 0, "the recorded rows form a ring indexed by z mod FieldRows");
  /// Steps counted for a cell from which the goal row cannot be reached.
  static constexpr int Unreachable = 400;

  /// Measures every cell's road distance to `goalRow` (over rows fromRow..goalRow),
  /// unless the field already holds those rows with the same roads.
  void BuildDistanceField(const Grid& grid, int fromRow, int goalRow);
  /// How often the field was measured (a check that it is not redone every frame).
  long long FieldBuilds() const { return fieldBuilds; }
  /// Steps along the roads from `cell` to the goal row (Unreachable when none or outside).
  int DistanceToGoal(::Point cell) const;

  /// Clears the threats of the previous decision.
  void ClearThreats() { threatCount = 0; }
  /// Adds an enemy (ignored beyond MaxThreats).
  void AddThreat(const Threat& threat);
  int ThreatCount() const { return threatCount; }

  /// The direction to hold next on `grid` (zero when no road leads anywhere).
  ::Point Choose(const Grid& grid, const Situation& situation);
  /// The score of the best path that Choose found.
  float BestScore() const { return bestScore; }

 private:
  float Search(const Grid& grid, ::Point cell, ::Point heading, int step, ::Point from);
  float Continue(const Grid& grid, ::Point cell, ::Point heading, int step, ::Point& direction);
  float StepValue(const Grid& grid, ::Point cell, int step, ::Point from);
  float Danger(::Point cell, int step) const;
  // Fills `out` with the threat's expected cell at every step; false when the walk read
  // cells outside the field's rows (whose roads the field does not watch).
  bool Predict(const Grid& grid, const Threat& threat, std::array<::Point, Depth + 2>& out) const;
  bool WasVisited(::Point cell, int step) const;

  std::array<Threat, MaxThreats> threats{};
  int threatCount = 0;
  // Per decision: each threat's predicted cell at every step.
  std::array<std::array<::Point, Depth + 2>, MaxThreats> predicted{};
  std::array<::Point, Depth + 2> path{};
  void BuildThreatReach(int index);
  int ThreatDistance(int index, ::Point cell) const;

  bool FieldIsCurrent(const Grid& grid, int fromRow, int toRow);
  // Bumped whenever the field's rows or their roads change: what was worked out from
  // the roads before (threat reach, predictions) is stale then.
  long long roadsGeneration = 0;
  // Per threat slot, what its reach and predictions were worked out for.
  struct ThreatKey {
    ::Point cell;
    ::Point heading;
    float speedRatio = 0.0f;
    long long roads = -1;
  };
  std::array<ThreatKey, MaxThreats> reachKeys{};
  std::array<ThreatKey, MaxThreats> predictedKeys{};
  // Per decision: the threats that can add danger anywhere the search may look (in
  // order); the others add nothing to any cell within Depth of the car.
  std::array<std::uint8_t, MaxThreats> nearThreats{};
  int nearThreatCount = 0;
  void FindNearThreats(::Point car);

  // The field's cells lie row after row (27 to a row) from fieldFrom up.
  static constexpr int FieldCells = FieldRows * 27;
  std::array<short, FieldCells> field{};
  // What the field was measured on, per grid row in a ring (row z in slot z mod
  // FieldRows, 27 cells a slot), so rows that stay in the field as it moves on are not
  // read again: per cell, the row its storage held and its mask.
  struct SeenCell {
    int row = 0;
    unsigned mask = 0;
  };
  std::array<SeenCell, FieldCells> fieldRoads{};
  // In the same ring, per cell: the directions its road opens to (bit i for
  // Direction(i)), none where the storage held another row; and per slot the same as
  // one bit a column for each direction, with the row they were worked out for.
  std::array<std::uint8_t, FieldCells> opens{};
  struct RowOpenings {
    int row = std::numeric_limits<int>::min();
    std::uint32_t up = 0, right = 0, down = 0, left = 0;
  };
  std::array<RowOpenings, FieldRows> rowOpenings{};
  // Records grid row z; true when it differs from what its slot held.
  bool RecordRow(const Grid& grid, int z);
  bool fieldValid = false;
  std::uint64_t seenRevision = 0;
  long long fieldBuilds = 0;
  // Per threat: road steps from the enemy to each cell near it (ThreatRange at most).
  static constexpr int ThreatRange = 12;
  std::array<std::array<std::uint8_t, FieldCells>, MaxThreats> reach{};
  // The threats' walk: (column, row in the field) of the cells still to visit.
  std::array<::Point, FieldCells> queue{};
  int fieldFrom = 0;
  int fieldTo = -1;
  float cloudLimit = -1000.0f;
  bool powered = false;
  float bestScore = 0.0f;
};
