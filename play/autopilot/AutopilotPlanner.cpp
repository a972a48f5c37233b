#include "play/autopilot/AutopilotPlanner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "foundation/Poolable.h"
#include "world/Grid.h"
#include "world/spawn/PickupType.h"

namespace {

// Weights, tuned on long headless runs.
constexpr float Discount = 0.88f;          // later steps count less: plans change
constexpr float StepGain = 1.2f;           // per step nearer the goal row (the clouds follow)
constexpr float CollisionDanger = 400.0f;  // an enemy expected on or next to the cell
constexpr float ReachDanger = 30.0f;       // an enemy that could be there by then
constexpr float CloudDanger = 600.0f;
constexpr float CloudMargin = 3.0f;  // rows ahead of the wall that count as in it
constexpr float DeadEndCost = 6.0f;  // turning round at the end of a road
constexpr float EdibleBonus = 25.0f;
// Turning round must be clearly better than going on: the view from between two centres
// and the view from the centre differ a little, and without this the car would swap
// between them every frame.
constexpr float ReverseMargin = 4.0f;
constexpr float SecondReverseMargin = 150.0f;

int WrappedDistance(::Point a, ::Point b) {
  int dx = std::abs(a.x - b.x);
  dx = std::min(dx, Grid::Columns - dx);
  return dx + std::abs(a.z - b.z);
}

const GridCell* RoadCell(const Grid& grid, ::Point p) {
  const GridCell& cell = grid[p];
  // Rows wrap in storage: a slot holding another row leads nowhere. Otherwise the mask
  // alone decides, as it does for the car (the car may stand on a cell whose road was
  // redrawn under it).
  if (cell.point.z != p.z) return nullptr;
  return &cell;
}

bool Opens(const GridCell& cell, ::Point direction) { return (cell.mask & direction.DirectionMask()) != 0; }

// A column one step from an in-range one, wrapped without a division.
int WrapColumnStep(int x) {
  if (x == -1) return Grid::Columns - 1;
  if (x == Grid::Columns) return 0;
  return Grid::WrapColumn(x);
}

::Point Wrap(::Point p) { return ::Point(WrapColumnStep(p.x), p.z); }

// The field's cells lie row after row, 27 to a row, from its first row up.
std::size_t FieldIndex(int rowInField, int column) {
  return static_cast<std::size_t>(rowInField * Grid::Columns + column);
}

// A road's openings to its four edge neighbours (mask bits 0, 2, 4, 6) as bits 0..3,
// in direction order: up, right, down, left.
constexpr std::uint8_t OpensUp = 1, OpensRight = 2, OpensDown = 4, OpensLeft = 8;
// The slot of grid row z in the ring of rows the planner has recorded.
std::size_t RingSlot(int z) { return static_cast<std::size_t>(z & (AutopilotPlanner::FieldRows - 1)); }

std::uint8_t EdgeBits(unsigned mask) {
  return static_cast<std::uint8_t>((mask & 1u) | ((mask >> 1) & 2u) | ((mask >> 2) & 4u) | ((mask >> 3) & 8u));
}

float PickupValue(const GridCell& cell, bool powered) {
  const Poolable* pickup = cell.pickup;
  if (!pickup || !pickup->Template()) return 0.0f;
  switch (cell.pickupKind) {
    case PickupType::Pellet: return 1.0f;
    case PickupType::BigPellet: return 5.0f;
    case PickupType::Coin: return 3.0f;
    case PickupType::BigCoin: return 8.0f;
    case PickupType::Powerup: return powered ? 2.0f : 12.0f;
    case PickupType::None:
    case PickupType::Count: break;
  }
  return 0.0f;
}

}  // namespace

bool AutopilotPlanner::RecordRow(const Grid& grid, int z) {
  const std::size_t slot = RingSlot(z);
  SeenCell* seenRow = &fieldRoads[slot * Grid::Columns];
  const GridCell* cells = &grid[::Point(0, z)];  // a row's cells lie side by side
  bool changed = false;
  for (int x = 0; x < Grid::Columns; ++x) {
    SeenCell& seen = seenRow[x];
    const GridCell& cell = cells[x];
    if (seen.row == cell.point.z && seen.mask == cell.mask) continue;
    seen.row = cell.point.z;
    seen.mask = cell.mask;
    changed = true;
  }
  RowOpenings& openings = rowOpenings[slot];
  if (!changed && openings.row == z) return false;
  openings = {z, 0, 0, 0, 0};
  std::uint8_t* rowOpens = &opens[slot * Grid::Columns];
  for (int x = 0; x < Grid::Columns; ++x) {
    const SeenCell& seen = seenRow[x];
    const std::uint8_t bits = seen.row == z ? EdgeBits(seen.mask) : std::uint8_t{0};
    rowOpens[x] = bits;
    openings.up |= static_cast<std::uint32_t>(bits & OpensUp) << x;
    openings.right |= static_cast<std::uint32_t>((bits & OpensRight) >> 1) << x;
    openings.down |= static_cast<std::uint32_t>((bits & OpensDown) >> 2) << x;
    openings.left |= static_cast<std::uint32_t>((bits & OpensLeft) >> 3) << x;
  }
  return changed;
}

bool AutopilotPlanner::FieldIsCurrent(const Grid& grid, int fromRow, int toRow) {
  // Compares (and records) everything the field reads: which row each slot holds and
  // its road mask. Cheaper by far than measuring again, and exact. The grid counts
  // every change to rows and masks: while it counted none, the rows the field already
  // held are as they were, and most frames nothing needs reading at all.
  const bool nothingMoved = fieldValid && grid.RoadsRevision() == seenRevision;
  bool same = fieldValid && fromRow == fieldFrom && toRow == fieldTo;
  if (same && nothingMoved) return true;
  seenRevision = grid.RoadsRevision();
  for (int z = fromRow; z <= toRow; ++z) {
    if (nothingMoved && z >= fieldFrom && z <= fieldTo) continue;
    if (RecordRow(grid, z)) same = false;
  }
  fieldValid = true;
  if (!same) ++roadsGeneration;
  return same;
}

void AutopilotPlanner::BuildDistanceField(const Grid& grid, int fromRow, int goalRow) {
  const int toRow = std::min(goalRow, fromRow + FieldRows - 1);
  if (FieldIsCurrent(grid, fromRow, toRow)) return;
  ++fieldBuilds;
  fieldTo = toRow;
  fieldFrom = fromRow;
  field.fill(static_cast<short>(Unreachable));
  if (fieldTo < fieldFrom) return;
  const int last = fieldTo - fieldFrom;
  // The field's rows' openings, one bit a column.
  std::array<std::uint32_t, FieldRows> opensUp{}, opensRight{}, opensDown{}, opensLeft{};
  for (int row = 0; row <= last; ++row) {
    const RowOpenings& openings = rowOpenings[RingSlot(fieldFrom + row)];
    const auto r = static_cast<std::size_t>(row);
    opensUp[r] = openings.up;
    opensRight[r] = openings.right;
    opensDown[r] = openings.down;
    opensLeft[r] = openings.left;
  }
  // Backwards over the roads from the goal row, a step at a time for every row at
  // once: a cell is one step further than a neighbour it opens onto. Only the rows
  // next to the last step's cells can gain any.
  constexpr std::uint32_t AllColumns = (1u << Grid::Columns) - 1u;
  // Bit x: the cell's right (left) neighbour, column x + 1 (x - 1) wrapped, is in `cells`.
  auto rightNeighbourIn = [](std::uint32_t cells) { return (cells >> 1) | ((cells & 1u) << (Grid::Columns - 1)); };
  auto leftNeighbourIn = [](std::uint32_t cells) {
    return ((cells << 1) & AllColumns) | ((cells >> (Grid::Columns - 1)) & 1u);
  };
  // Row r at index r + 1: the rows past both ends stay empty.
  std::array<std::uint32_t, FieldRows + 2> stepA{}, stepB{};
  std::array<std::uint32_t, FieldRows> measured{};
  std::uint32_t* reached = stepA.data() + 1;
  std::uint32_t* reaching = stepB.data() + 1;
  reached[last] = AllColumns;
  measured[static_cast<std::size_t>(last)] = AllColumns;
  for (int x = 0; x < Grid::Columns; ++x) field[FieldIndex(last, x)] = 0;
  int low = last, high = last;
  for (int steps = 1; steps < Unreachable && low <= high; ++steps) {
    int newLow = last + 1, newHigh = -1;
    for (int row = std::max(0, low - 1); row <= std::min(last, high + 1); ++row) {
      const auto r = static_cast<std::size_t>(row);
      std::uint32_t cells = (opensUp[r] & reached[row + 1]) | (opensDown[r] & reached[row - 1]) |
                            (opensRight[r] & rightNeighbourIn(reached[row])) |
                            (opensLeft[r] & leftNeighbourIn(reached[row]));
      cells &= ~measured[r];
      reaching[row] = cells;
      if (cells == 0) continue;
      measured[r] |= cells;
      newLow = std::min(newLow, row);
      newHigh = std::max(newHigh, row);
      for (std::uint32_t bits = cells; bits != 0; bits &= bits - 1)
        field[FieldIndex(row, std::countr_zero(bits))] = static_cast<short>(steps);
    }
    for (int row = low; row <= high; ++row) reached[row] = 0;
    std::swap(reached, reaching);
    low = newLow;
    high = newHigh;
  }
}

int AutopilotPlanner::DistanceToGoal(::Point cell) const {
  if (cell.z > fieldTo) return 0;
  if (cell.z < fieldFrom) return Unreachable;
  return field[FieldIndex(cell.z - fieldFrom, Grid::WrapColumn(cell.x))];
}

void AutopilotPlanner::BuildThreatReach(int index) {
  auto& steps = reach[static_cast<std::size_t>(index)];
  steps.fill(static_cast<std::uint8_t>(255));
  const Threat& threat = threats[static_cast<std::size_t>(index)];
  if (threat.cell.z < fieldFrom || threat.cell.z > fieldTo) return;
  const int last = fieldTo - fieldFrom;
  int head = 0, tail = 0;
  steps[FieldIndex(threat.cell.z - fieldFrom, threat.cell.x)] = 0;
  queue[static_cast<std::size_t>(tail++)] = ::Point(threat.cell.x, threat.cell.z - fieldFrom);
  // Forwards over the roads, as the enemy drives.
  while (head < tail) {
    const ::Point at = queue[static_cast<std::size_t>(head++)];
    const std::size_t here = FieldIndex(at.z, at.x);
    const int next = steps[here] + 1;
    if (next > ThreatRange) continue;
    const std::uint8_t open = opens[FieldIndex(static_cast<int>(RingSlot(fieldFrom + at.z)), at.x)];
    auto driveTo = [&](int column, int row, std::uint8_t direction) {
      if ((open & direction) == 0 || row < 0 || row > last) return;
      std::uint8_t& slot = steps[FieldIndex(row, column)];
      if (slot <= next) return;
      slot = static_cast<std::uint8_t>(next);
      queue[static_cast<std::size_t>(tail++)] = ::Point(column, row);
    };
    driveTo(at.x, at.z + 1, OpensUp);
    driveTo(WrapColumnStep(at.x + 1), at.z, OpensRight);
    driveTo(at.x, at.z - 1, OpensDown);
    driveTo(WrapColumnStep(at.x - 1), at.z, OpensLeft);
  }
}

int AutopilotPlanner::ThreatDistance(int index, ::Point cell) const {
  if (cell.z < fieldFrom || cell.z > fieldTo) return 255;
  return reach[static_cast<std::size_t>(index)][FieldIndex(cell.z - fieldFrom, Grid::WrapColumn(cell.x))];
}

void AutopilotPlanner::AddThreat(const Threat& threat) {
  if (threatCount < MaxThreats) threats[static_cast<std::size_t>(threatCount++)] = threat;
}

bool AutopilotPlanner::Predict(const Grid& grid, const Threat& threat, std::array<::Point, Depth + 2>& out) const {
  // Straight along its heading while the road goes on, step(s) x its speed cells by step
  // s: one walk, read off as it passes each step's count.
  ::Point at = threat.cell;
  int walked = 0;
  bool stopped = threat.heading == ::Point::zero;
  bool inField = true;  // every cell read is one the roads check covers
  for (int step = 0; step <= Depth; ++step) {
    const int cells = static_cast<int>(std::floor(static_cast<float>(step) * threat.speedRatio + 0.5f));
    while (!stopped && walked < cells) {
      inField = inField && at.z >= fieldFrom && at.z <= fieldTo;
      const GridCell* cell = RoadCell(grid, at);
      if (!cell || !Opens(*cell, threat.heading)) {
        stopped = true;
        break;
      }
      at = Wrap(at + threat.heading);
      ++walked;
    }
    out[static_cast<std::size_t>(step)] = at;
  }
  return inField;
}

void AutopilotPlanner::FindNearThreats(::Point car) {
  // Every cell the search scores lies within Depth steps of the car. A threat adds
  // danger to a cell next to it or to its expected cell, or one it can drive to within
  // ThreatRange steps: none of those lies within Depth of the car when the threat and
  // its expected cells are far enough away.
  constexpr int TouchRange = Depth + 2;
  constexpr int DriveRange = Depth + 2 + ThreatRange;
  auto inColumns = [](::Point p) { return p.x >= 0 && p.x < Grid::Columns; };
  nearThreatCount = 0;
  for (int i = 0; i < threatCount; ++i) {
    const Threat& threat = threats[static_cast<std::size_t>(i)];
    const auto& expected = predicted[static_cast<std::size_t>(i)];
    bool near = !inColumns(car) || !inColumns(threat.cell) ||
                static_cast<float>(Depth) * threat.speedRatio + 1.0f >= 255.0f ||
                WrappedDistance(car, threat.cell) <= DriveRange;
    for (int step = 0; !near && step <= Depth; ++step) {
      const ::Point at = expected[static_cast<std::size_t>(step)];
      near = !inColumns(at) || WrappedDistance(car, at) <= TouchRange;
    }
    if (near) nearThreats[static_cast<std::size_t>(nearThreatCount++)] = static_cast<std::uint8_t>(i);
  }
}

float AutopilotPlanner::Danger(::Point cell, int step) const {
  float danger = 0.0f;
  for (int n = 0; n < nearThreatCount; ++n) {
    const int i = nearThreats[static_cast<std::size_t>(n)];
    const Threat& threat = threats[static_cast<std::size_t>(i)];
    const ::Point expected = predicted[static_cast<std::size_t>(i)][static_cast<std::size_t>(step)];
    const int near = std::min(WrappedDistance(cell, expected), WrappedDistance(cell, threat.cell));
    if (threat.edible) {
      if (near <= 1) danger -= EdibleBonus;
      continue;
    }
    if (near <= 1) danger += CollisionDanger;
    const float canDrive = static_cast<float>(step) * threat.speedRatio + 1.0f;
    if (static_cast<float>(ThreatDistance(i, cell)) <= canDrive) danger += ReachDanger / static_cast<float>(step);
  }
  // Deeper into the wall is worse, so a car caught near it always heads out.
  if (static_cast<float>(cell.z) <= cloudLimit)
    danger += CloudDanger * (1.0f + cloudLimit - static_cast<float>(cell.z));
  return danger;
}

bool AutopilotPlanner::WasVisited(::Point cell, int step) const {
  for (int i = 0; i < step; ++i)
    if (path[static_cast<std::size_t>(i)] == cell) return true;
  return false;
}

float AutopilotPlanner::StepValue(const Grid& grid, ::Point cell, int step, ::Point from) {
  const float nearer = static_cast<float>(DistanceToGoal(from) - DistanceToGoal(cell));
  float value = StepGain * nearer - Danger(cell, step);
  if (!WasVisited(cell, step)) {
    if (const GridCell* road = RoadCell(grid, cell)) value += PickupValue(*road, powered);
  }
  return value;
}

float AutopilotPlanner::Search(const Grid& grid, ::Point cell, ::Point heading, int step, ::Point from) {
  // `cell` is the step-th cell of the path, entered heading `heading` from `from`.
  path[static_cast<std::size_t>(step)] = cell;
  const float here = StepValue(grid, cell, step, from);
  if (step >= Depth) return here;
  ::Point ignored;
  return here + Discount * Continue(grid, cell, heading, step, ignored);
}

float AutopilotPlanner::Continue(const Grid& grid, ::Point cell, ::Point heading, int step, ::Point& direction) {
  const GridCell* road = RoadCell(grid, cell);
  direction = ::Point::zero;
  if (!road) return -DeadEndCost;
  const ::Point back(-heading.x, -heading.z);
  float best = -1e30f;
  for (int i = 0; i < 4; ++i) {
    const ::Point next = ::Point::Direction(i);
    if (next == back || !Opens(*road, next)) continue;
    const float score = Search(grid, Wrap(cell + next), next, step + 1, cell);
    if (score > best) {
      best = score;
      direction = next;
    }
  }
  if (direction != ::Point::zero) return best;
  // A dead end: the car stops there and has to turn round.
  if (heading != ::Point::zero && Opens(*road, back)) {
    direction = back;
    return Search(grid, Wrap(cell + back), back, step + 1, cell) - DeadEndCost;
  }
  return -DeadEndCost;
}

::Point AutopilotPlanner::Choose(const Grid& grid, const Situation& situation) {
  cloudLimit = situation.cloudRow + CloudMargin;
  powered = situation.powered;
  // A threat's reach and predicted cells follow from its cell, heading and speed and the
  // roads: worked out again only when one of them changed.
  for (int i = 0; i < threatCount; ++i) {
    const Threat& threat = threats[static_cast<std::size_t>(i)];
    ThreatKey& reachKey = reachKeys[static_cast<std::size_t>(i)];
    if (reachKey.roads != roadsGeneration || reachKey.cell != threat.cell) {
      BuildThreatReach(i);
      reachKey = {threat.cell, threat.heading, threat.speedRatio, roadsGeneration};
    }
    ThreatKey& predictedKey = predictedKeys[static_cast<std::size_t>(i)];
    if (predictedKey.roads != roadsGeneration || predictedKey.cell != threat.cell ||
        predictedKey.heading != threat.heading || predictedKey.speedRatio != threat.speedRatio) {
      const bool inField = Predict(grid, threat, predicted[static_cast<std::size_t>(i)]);
      predictedKey = {threat.cell, threat.heading, threat.speedRatio, inField ? roadsGeneration : -1};
    }
  }

  FindNearThreats(situation.cell);

  ::Point choice = ::Point::zero;
  bestScore = -1e30f;
  auto consider = [&](::Point direction, float score) {
    if (direction != ::Point::zero && score > bestScore) {
      bestScore = score;
      choice = direction;
    }
  };

  if (situation.betweenCentres) {
    // Keep going to the next centre and choose there, or turn round now.
    // Both ways are judged alike: the value of driving to the centre ahead of the car
    // in that direction and choosing there, so the view after turning round agrees with
    // the view before it.
    const ::Point back(-situation.heading.x, -situation.heading.z);
    path[0] = situation.cell;
    const float margin = situation.turnedRound ? SecondReverseMargin : ReverseMargin;
    consider(back, Search(grid, situation.behind, back, 1, situation.cell) - margin);
    path[0] = situation.cell;
    path[1] = situation.cell;
    const float arrive = StepValue(grid, situation.cell, 1, situation.behind);
    ::Point turn;
    const float onward = arrive + Discount * Continue(grid, situation.cell, situation.heading, 1, turn);
    consider(turn == back ? situation.heading : turn, onward);
    return choice;
  }

  const GridCell* road = RoadCell(grid, situation.cell);
  if (!road) return ::Point::zero;
  path[0] = situation.cell;
  const ::Point back(-situation.heading.x, -situation.heading.z);
  for (int i = 0; i < 4; ++i) {
    const ::Point next = ::Point::Direction(i);
    if (!Opens(*road, next)) continue;
    const float margin = situation.heading != ::Point::zero && next == back ? ReverseMargin : 0.0f;
    consider(next, Search(grid, Wrap(situation.cell + next), next, 1, situation.cell) - margin);
  }
  return choice;
}
