// Road layout: neighbour masks, transition rows, grouping, piece choice, chaining.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "tests/support/TestSupport.h"
#include "world/Grid.h"
#include "world/layout/CellMask.h"
#include "world/layout/RoadLayout.h"
#include "world/layout/RoadPiece.h"
#include "world/segments/SegmentAsset.h"

namespace {

using T = SegmentTransitionType;

// A segment whose road cells are given as text rows, top row first; rows not given
// (at the bottom) are empty. '#' is road.
SegmentAsset MakeSegment(T lower, T upper, const std::vector<std::string>& topRows, const std::string& name = "Test") {
  SegmentAsset segment;
  segment.SetLowerTransitionType(lower);
  segment.SetUpperTransitionType(upper);
  segment.SetName(name);
  // The first text row lands in the highest grid row and later ones go down: with 32 rows, text
  // row 0 is z = 31 and text row 4 is z = 27. A short text leaves the columns to its right empty.
  for (std::size_t i = 0; i < topRows.size(); ++i)
    for (int x = 0; x < SegmentAsset::Columns && x < static_cast<int>(topRows[i].size()); ++x)
      if (topRows[i][x] == '#') segment.Set({x, SegmentAsset::height - 1 - static_cast<int>(i)}, {true});
  return segment;
}

// The mask and edge count a cell must have, worked out from its neighbours directly.
void ExpectMasksMatchRoads(Grid& grid, int zStart, int zEnd) {
  // Clockwise from up, and the position in this list is the bit number in the mask. The order must
  // agree with the CellMask constants.
  static const Point offsets[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  for (int z = zStart; z < zEnd; ++z)
    for (int x = 0; x < Grid::Columns; ++x) {
      unsigned mask = 0;
      int count = 0;
      // Even bits are the four sides and odd bits the diagonals, and only sides are counted. Road
      // above and up-right gives mask 0b11 but a count of 1. Neighbours outside the columns or
      // below row 0 are found through the grid's own wrapping.
      for (int bit = 0; bit < 8; ++bit)
        if (grid[Point(x, z) + offsets[bit]].isRoad) {
          mask |= 1u << bit;
          if (bit % 2 == 0) ++count;
        }
      // A failed ASSERT only leaves this helper, at the first wrong cell; the calling test goes
      // on.
      ASSERT_EQ(grid[Point(x, z)].mask, mask) << Point(x, z).ToString();
      ASSERT_EQ(grid[Point(x, z)].count, count) << Point(x, z).ToString();
    }
}

class LayoutTest : public ::testing::Test {
 protected:
  // Loads no asset files: the three fixed masks stand in for the library. Each takes a pair of
  // templates, the first for grass and the second for pavement, here the same one twice. The
  // templates are made in the body, when the engine member already exists.
  LayoutTest() {
    engine.Time().fixedStep = true;
    road = RoadPiece::TemplateFor("Road");
    invalidRoad = RoadPiece::TemplateFor("InvalidRoad");
    invalidWall = RoadPiece::TemplateFor("Grass.InvalidWall");
    layout.SetFixedMasks(CellMask(0, 0, {road, road}, 0.0f, "road"),
                         CellMask(0, 0, {invalidRoad, invalidRoad}, 0.0f, "invalidRoad"),
                         CellMask(0, 0, {invalidWall, invalidWall}, 0.0f, "invalidWall"));
  }

  engine::Engine engine;
  std::unique_ptr<Grid> gridStore = std::make_unique<Grid>();
  Grid& grid = *gridStore;
  RoadLayout layout{grid};
  Poolable* road = nullptr;
  Poolable* invalidRoad = nullptr;
  Poolable* invalidWall = nullptr;
};

TEST_F(LayoutTest, RoadChangesUpdateAllEightNeighboursAcrossTheWrap) {
  // One road cell at the corner of the grid touches all its neighbours through both wraps, so each
  // expected mask is a single bit pointing back at (0,0).
  layout.SetRoadMask({0, 0}, true);
  EXPECT_TRUE(grid[Point(0, 0)].isRoad);
  EXPECT_TRUE(grid[Point(0, 0)].isProp);
  EXPECT_EQ(grid[Point(26, 0)].mask, CellMask::Xplus) << "column 26's right neighbour is column 0";
  EXPECT_EQ(grid[Point(1, 0)].mask, CellMask::Xminus);
  EXPECT_EQ(grid[Point(0, 1)].mask, CellMask::Zminus);
  EXPECT_EQ(grid[Point(0, 255)].mask, CellMask::Zplus) << "row -1 is row 255";
  EXPECT_EQ(grid[Point(26, 1)].mask, CellMask::ZminusXplus);
  EXPECT_EQ(grid[Point(1, -1)].mask, CellMask::ZplusXminus);
  EXPECT_EQ(grid[Point(26, -1)].count, 0) << "diagonals do not count";
  EXPECT_EQ(grid[Point(26, 0)].count, 1);
  // Rows -2 to 2 take in a row on either side of those touched, so a stray change beyond the
  // direct neighbours is found as well.
  ExpectMasksMatchRoads(grid, -2, 3);

  // Removing the road must take back exactly the bits and counts that adding it gave.
  layout.SetRoadMask({0, 0}, false);
  EXPECT_FALSE(grid[Point(0, 0)].isProp);
  ExpectMasksMatchRoads(grid, -2, 3);
  EXPECT_EQ(grid[Point(26, 0)].mask, 0u);
}

TEST_F(LayoutTest, SettingTwiceIsReportedAndChangesNothing) {
  testsupport::LogCapture log;
  layout.SetRoadMask({5, 5});
  // Neighbour counts are adjusted step by step, so a second pass over the same cell would raise
  // (5,6) from 1 to 2. The call must return before touching any neighbour.
  layout.SetRoadMask({5, 5});
  EXPECT_EQ(log.Count("Already set"), 1);
  EXPECT_EQ(grid[Point(5, 6)].count, 1);
  layout.SetRoadMask({5, 5}, true);  // the checked form stays quiet
  layout.UnsetRoadMask({5, 5});
  layout.UnsetRoadMask({5, 5});
  EXPECT_EQ(log.Count("Already unset"), 1);
  EXPECT_EQ(grid[Point(5, 6)].count, 0);
  EXPECT_EQ(grid[Point(5, 6)].mask, 0u);
}

TEST_F(LayoutTest, MasksStayExactUnderRandomRoadChanges) {
  engine::Random::InitState(11);
  for (int i = 0; i < 3000; ++i) {
    // The range goes past the columns on both sides and below row 0, so the same cell is reached
    // under different coordinates, such as x = -1 and x = 26.
    const Point p{engine::Random::Range(-3, 30), engine::Random::Range(-2, 4)};
    // Many draws repeat the state a cell already has, so this needs the form that takes the wanted
    // state and ignores repeats.
    layout.SetRoadMask(p, engine::Random::Range(0, 2) == 1);
  }
  ExpectMasksMatchRoads(grid, -4, 6);
}

TEST_F(LayoutTest, TransitionRows) {
  struct Case {
    T type;
    int first, last;  // road columns
  };
  // Left, Middle and Right are each 13 columns wide, and Left and Right meet in column 13. For
  // Start the first column is greater than the last, so no column matches and the row is expected
  // empty.
  for (const Case c : {Case{T::Full, 1, 25}, Case{T::Left, 1, 13}, Case{T::Middle, 7, 19}, Case{T::Right, 13, 25},
                       Case{T::Start, 99, 0}})
    for (int x = 0; x < Grid::Columns; ++x)
      EXPECT_EQ(RoadLayout::IsTransitionPointRoadFull(c.type, x), x >= c.first && x <= c.last)
          << SegmentTransitionTypeName(c.type) << " column " << x;

  // Set beforehand to show that copying a row leaves the other fields alone.
  grid[Point(4, 8)].isVisitable = true;
  layout.CopySegmentTransitionToRow(T::Full, 7);
  layout.CopySegmentTransitionToRow(T::Start, 8);
  // Row 8 itself has no road, but columns 1 to 25 must know of the road in row 7 below them.
  for (int x = 1; x <= 25; ++x) EXPECT_EQ(grid[Point(x, 8)].mask & CellMask::Zminus, CellMask::Zminus);
  EXPECT_EQ(grid[Point(0, 7)].mask & CellMask::Xplus, CellMask::Xplus);
  EXPECT_EQ(grid[Point(26, 7)].mask & CellMask::Xminus, CellMask::Xminus);
  EXPECT_TRUE(grid[Point(4, 8)].isVisitable) << "only the road state changes";

  // A later lap's Start row clears the road an earlier lap left there.
  layout.CopySegmentTransitionToRow(T::Start, 7 + Grid::Height);
  for (int x = 0; x < Grid::Columns; ++x) EXPECT_FALSE(grid[Point(x, 7)].isRoad);
  ExpectMasksMatchRoads(grid, 6, 9);
}

TEST_F(LayoutTest, RoadCellsThatCannotBeDrawn) {
  using M = CellMask;
  struct Case {
    unsigned mask;
    bool invalid;
    const char* what;
  };
  // A road diagonal can be drawn when exactly one of the two sides next to it is road. With both
  // sides road it closes a 2 x 2 block, and with neither the roads touch only at a corner.
  const Case cases[] = {
      {M::Zplus | M::ZplusXplus | M::Xplus, true, "2 x 2 block up-right"},
      {M::Zminus | M::ZminusXminus | M::Xminus, true, "2 x 2 block down-left"},
      {M::ZplusXplus, true, "only a corner touches"},
      {M::ZminusXminus | M::Xplus, true, "corner contact down-left"},
      {M::Zplus | M::ZplusXplus, false, "road above and up-right, not right"},
      {M::Zplus | M::Zminus | M::ZplusXplus | M::ZplusXminus, false, "T under a crossing road"},
      {M::Zplus | M::Xplus, false, "a corner"},
      {0, false, "alone"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoadLayout::IsInvalidRoadMask(c.mask), c.invalid) << c.what;
    // A cell outside any grid is enough, since the choice reads only the road flag and the mask
    // here.
    GridCell cell;
    cell.isRoad = true;
    cell.mask = c.mask;
    // The choice has two results: the matched mask is returned, and its template is stored in the
    // cell.
    EXPECT_EQ(layout.ChooseRoadTemplate(cell).name, c.invalid ? "invalidRoad" : "road") << c.what;
    EXPECT_EQ(cell.road, c.invalid ? invalidRoad : road) << c.what;
  }
}

TEST_F(LayoutTest, NonRoadCellsTakeAMatchingPatternForTheirGroup) {
  Poolable* grassEdge = RoadPiece::TemplateFor("Grass.KerbEdge");
  Poolable* pavementEdge = RoadPiece::TemplateFor("Pavement.KerbEdge");
  // The first argument holds the bits that must be road, the second those that must not be. "edge"
  // wants road above and none to the right; bits named in neither are ignored.
  layout.SetCellMasks({CellMask(CellMask::Zplus, CellMask::Xplus, {grassEdge, pavementEdge}, 90.0f, "edge"),
                       CellMask(CellMask::Xminus, 0, {grassEdge, pavementEdge}, 180.0f, "left")});
  GridCell cell;
  // The up-right bit is in neither list of "edge", so it does not hinder the match; "left" drops
  // out because its Xminus bit is not set.
  cell.mask = CellMask::Zplus | CellMask::ZplusXplus;
  cell.group = GridCellGroup::Pavement;
  EXPECT_EQ(layout.ChooseRoadTemplate(cell).name, "edge");
  // The pavement group takes the second template of the pair.
  EXPECT_EQ(cell.road, pavementEdge);
  EXPECT_EQ(cell.roadRotation, 90.0f);

  cell.mask = CellMask::Zplus | CellMask::Xplus;  // the wall bit is road: no pattern fits
  EXPECT_EQ(layout.ChooseRoadTemplate(cell).name, "invalidWall");
  EXPECT_EQ(cell.road, invalidWall);

  // Both patterns match: each is chosen some of the time.
  cell.mask = CellMask::Zplus | CellMask::Xminus;
  int edge = 0;
  // An even choice gives about 100 of 200. No seed is set here, so the bounds are wide: 60 away
  // from the middle is more than eight times the usual spread.
  for (int i = 0; i < 200; ++i) edge += layout.ChooseRoadTemplate(cell).name == "edge";
  EXPECT_GT(edge, 40);
  EXPECT_LT(edge, 160);
}

TEST_F(LayoutTest, GroundGroupsArePavementWhenEnclosedAndGrassWhenTheyReachTheSide) {
  const SegmentAsset segment = MakeSegment(T::Start, T::Full,
                                           {
                                               "...........................",
                                               "....#####..................",
                                               "....#...#..........#####...",
                                               "....#...#..........#.......",
                                               "....#####..........#####...",
                                           });
  // The roads must be in the grid before grouping, because they are the walls that keep an area
  // enclosed. The ring spans columns 4 to 8 and rows 27 to 30, which leaves columns 5 to 7 of rows
  // 28 and 29 inside.
  layout.CopySegmentToGrid(segment, 0, nullptr);
  layout.ChooseRoadGroupsForRows(0, 32);
  EXPECT_EQ(grid[Point(6, 29)].group, GridCellGroup::Pavement) << "inside the ring";
  EXPECT_EQ(grid[Point(7, 28)].group, GridCellGroup::Pavement);
  // The U is closed on the left at column 19 and open on the right, so row 28 runs free from
  // column 20 to 26.
  EXPECT_EQ(grid[Point(20, 28)].group, GridCellGroup::Grass) << "the open side of the U reaches column 26";
  EXPECT_EQ(grid[Point(2, 10)].group, GridCellGroup::Grass);
  EXPECT_FALSE(grid[Point(2, 10)].isVisitable) << "grouped cells are not walked again";
}

// Records what the layout asks of the session, in order.
class RecordingListener : public RoadLayoutListener {
 public:
  void OnSegmentStarting(const SegmentAsset& segment, int zStart, int zEnd) override {
    calls.push_back("start " + segment.Name() + " " + std::to_string(zStart) + ".." + std::to_string(zEnd));
  }
  void OnCellCopied(GridCell& cell, const SegmentCell& source) override {
    // Logs just the first cell of a segment; the last one is remembered and logged when the rows
    // are finished, which keeps the log short while still fixing the walking order.
    if (copied == 0) calls.push_back("first cell " + cell.point.ToString());
    last = cell.point;
    ++copied;
    // Counts the cells whose road state already equals the source when the call arrives. It runs
    // on across segments, unlike copied.
    roadsSeen += cell.isRoad == source.isRoad;
  }
  void OnRowsFinished(int zStart, int zEnd) override {
    calls.push_back("copied " + std::to_string(copied) + " last " + last.ToString());
    calls.push_back("finished " + std::to_string(zStart) + ".." + std::to_string(zEnd));
    // Back to zero so that the next segment logs its own first cell.
    copied = 0;
  }
  std::vector<std::string> calls;
  int copied = 0;
  int roadsSeen = 0;
  Point last;
};

TEST_F(LayoutTest, ApplySegmentRunsItsStepsInOrder) {
  Poolable* startCell = RoadPiece::TemplateFor("Grass.Ground");  // any template will do here
  layout.SetStartCellTemplate(startCell);
  const SegmentAsset start =
      MakeSegment(T::Start, T::Full, {"......#....................", "......#...................."}, "First");
  const SegmentAsset next = MakeSegment(T::Full, T::Full, {}, "Second");
  RecordingListener listener;

  // Rows are finished one behind the copy, -1 to 30 here. The top row's masks depend on the row
  // above it, which belongs to the next segment. Row -1 plays the part of the previous segment's
  // top row.
  layout.ApplySegment(start, &listener);
  EXPECT_EQ(layout.ZLength(), 32);
  EXPECT_EQ(grid[Point(0, 0)].prop, startCell);
  EXPECT_TRUE(grid[Point(0, 0)].isProp);
  // 27 columns * 32 rows = 864 cells.
  EXPECT_EQ(listener.roadsSeen, 864) << "the road state is set before the session sees the cell";
  // The joining row is road under the Full edge, the row above it has none.
  EXPECT_TRUE(grid[Point(1, 32)].isRoad);
  EXPECT_FALSE(grid[Point(1, 33)].isRoad);
  EXPECT_NE(grid[Point(6, 30)].road, nullptr) << "rows below the top are finished";
  EXPECT_EQ(grid[Point(6, 31)].road, nullptr) << "the top row waits for the next segment";

  // The second segment is empty, and its arrival finishes row 31 as the first row of its range 31
  // to 62.
  layout.ApplySegment(next, &listener);
  EXPECT_EQ(layout.ZLength(), 64);
  EXPECT_EQ(grid[Point(6, 31)].road, road);
  EXPECT_EQ(grid[Point(0, 0)].prop, startCell) << "only a Start segment places the start cell";
  // For each segment: the start notice, then the cells from the lower left to the upper right,
  // then the finished rows.
  const std::vector<std::string> expected = {
      "start First 0..32",   "first cell (0,0)",  "copied 864 last (26,31)", "finished -1..31",
      "start Second 32..64", "first cell (0,32)", "copied 864 last (26,63)", "finished 31..63",
  };
  EXPECT_EQ(listener.calls, expected);
  // Reaches row 65, one above the joining row 64, whose road is already entered in the masks of
  // its neighbours.
  ExpectMasksMatchRoads(grid, -1, 66);
}

TEST_F(LayoutTest, ChainsFollowTransitionTypes) {
  layout.Segments().Add(MakeSegment(T::Start, T::Left, {}, "A"));
  layout.Segments().Add(MakeSegment(T::Left, T::Left, {}, "B"));
  layout.Segments().Add(MakeSegment(T::Right, T::Right, {}, "C"));
  // After Clear the next draw wants a segment with a Start edge, which only A has. A ends in Left
  // and B leads from Left to Left, so C can never be reached.
  layout.Clear();
  EXPECT_EQ(layout.NextSegment().Name(), "A");
  for (int i = 0; i < 20; ++i) ASSERT_EQ(layout.NextSegment().Name(), "B");
  EXPECT_EQ(layout.NextSegmentType(), T::Left);
  layout.Clear();
  EXPECT_EQ(layout.NextSegment().Name(), "A") << "a cleared layout starts over";
}

TEST_F(LayoutTest, AMissingLowerTypeFailsTheDrawAndIsReportedAtLoad) {
  layout.Segments().Add(MakeSegment(T::Start, T::Middle, {}, "Opening"));
  // "Opening" ends in Middle and nothing begins with Middle. The message must give both the type
  // and the segment that leads to it.
  const std::vector<std::string> problems = layout.Segments().CheckChains();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Middle"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("Opening"), std::string::npos) << problems[0];
  layout.Clear();
  // The first draw still succeeds, since a Start segment exists; it moves the wanted type on to
  // Middle, and the next draw finds an empty list.
  layout.NextSegment();
  try {
    layout.NextSegment();
    FAIL() << "expected the empty-list error";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Cannot select a random item from an empty list");
  }
}

TEST_F(LayoutTest, MasksStayExactAcrossLapsOfTheRing) {
  // Segments of different shapes, applied far past the 256-row ring.
  layout.Segments().Add(MakeSegment(T::Start, T::Full, {"...#.........#.........#..."}));
  layout.Segments().Add(
      MakeSegment(T::Full, T::Left,
                  {"...#.......#...............", "...#########...............", "..........................."}));
  // Road in columns 0 and 26 makes the rows touch across the side wrap as well.
  layout.Segments().Add(MakeSegment(T::Left, T::Full, {"#.#.#.#.#.#.#.#.#.#.#.#.#.#", "###########################"}));
  layout.Segments().Add(MakeSegment(T::Full, T::Full, {}));
  layout.Clear();
  engine::Random::InitState(3);
  // 30 segments of 32 rows are 960 rows, so each cell has been written over at least three times
  // by later laps.
  for (int i = 0; i < 30; ++i) layout.ApplySegment(layout.NextSegment(), nullptr);
  const int z = layout.ZLength();
  // Checks 252 rows, fewer than the 256 in the ring even with one neighbour row added at each end.
  // A wider range would read the newest rows again under older row numbers.
  ExpectMasksMatchRoads(grid, z - 250, z + 2);
}

TEST(LayoutCornerTest, RightAnglesOnly) {
  using M = CellMask;
  // A corner joins one vertical and one horizontal side. Two opposite sides make a straight road,
  // with or without a diagonal beside them.
  EXPECT_TRUE(RoadLayout::IsCorner(M::Zplus | M::Xplus));
  EXPECT_TRUE(RoadLayout::IsCorner(M::Zminus | M::Xminus));
  EXPECT_TRUE(RoadLayout::IsCorner(M::Zminus | M::Xplus));
  EXPECT_TRUE(RoadLayout::IsCorner(M::Zplus | M::Xminus));
  EXPECT_FALSE(RoadLayout::IsCorner(M::Zplus | M::Zminus));
  EXPECT_FALSE(RoadLayout::IsCorner(M::Xplus | M::Xminus | M::ZplusXplus));
}

}  // namespace
