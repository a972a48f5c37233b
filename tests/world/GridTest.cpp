// Grid coordinates, wrapping, the shared walkers, masks and rotations.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "world/Grid.h"
#include "world/Mask.h"
#include "world/Point.h"
#include "world/PointComparer.h"
#include "world/UintExtensions.h"
#include "world/layout/RoadPiece.h"
#include "foundation/ObjectPool.h"

namespace {

// Copies the points in the order the walker yields them, so the result no longer depends on the
// walker and stays valid when a later call reuses it. The non-const reference accepts
// Grid::Rows(...) and its like directly only because those functions return references.
template <class Walker>
std::vector<Point> Collect(Walker& walker) {
  std::vector<Point> points;
  for (Point p : walker) points.push_back(p);
  return points;
}

TEST(PointTest, DirectionIndicesMasksAndTurns) {
  // Indices run clockwise from up: 0 up, 1 right, 2 down, 3 left. Each direction's mask bit sits
  // at twice its index, so right is bit 2 (value 4) and the odd bits stay free for diagonals. For
  // i = 3 the turns ask for Direction(4) and Direction(6), so the lookup has to wrap modulo 4.
  for (int i = 0; i < 4; ++i) {
    const Point d = Point::Direction(i);
    EXPECT_EQ(d.DirectionIndex(), i) << d.ToString();
    EXPECT_EQ(d.DirectionMask(), 1u << (2 * i));
    EXPECT_EQ(d.SlowDirectionIndex(), i);
    EXPECT_EQ(Point::Diagonal(i).SlowDirectionIndex(), i) << "diagonal i maps to direction i";
    EXPECT_EQ(d.OffsetDirection(1), Point::Direction(i + 1));
    EXPECT_EQ(d.OffsetDirection(-1), Point::Direction(i + 3));
  }
  EXPECT_EQ(Point::Direction(-1), Point::left);
  // An exact diagonal belongs to the direction just anticlockwise of it: (3,-3) lies between right
  // and down and gives 1, (-2,2) lies between left and up and gives 3. Off the diagonal the longer
  // axis wins, as with (5,-1).
  EXPECT_EQ(Point(3, -3).SlowDirectionIndex(), 1);
  EXPECT_EQ(Point(-2, 2).SlowDirectionIndex(), 3);
  EXPECT_EQ(Point(5, -1).SlowDirectionIndex(), 1);
  // The zero vector shares index 0 with up, so a caller that cares about the difference has to
  // test for zero first.
  EXPECT_EQ(Point::zero.SlowDirectionIndex(), 0);
  EXPECT_EQ(Point(4, 5).Neighbor(2), Point(4, 4));
}

TEST(PointTest, RoundingAnglesAndArithmetic) {
  // Halves round to the even neighbour, not away from zero: 2.5 gives 2 but 3.5 gives 4, and -0.5
  // gives 0.
  EXPECT_EQ(Point(2.5f, -0.5f), Point(2, 0));
  EXPECT_EQ(Point(3.5f, 1.5f), Point(4, 2));
  // The grid lies in the x-z plane, so the height 9.0 is dropped and z = 0.49 rounds to 0.
  EXPECT_EQ(Point(engine::Vector3(-1.5f, 9.0f, 0.49f)), Point(-2, 0));
  // Angles are in degrees clockwise from up, and left comes out as -90 rather than 270.
  EXPECT_FLOAT_EQ(Point::up.Angle(), 0.0f);
  EXPECT_FLOAT_EQ(Point::right.Angle(), 90.0f);
  EXPECT_FLOAT_EQ(Point::down.Angle(), 180.0f);
  EXPECT_FLOAT_EQ(Point::left.Angle(), -90.0f);
  EXPECT_EQ(Point(-3, 4).Length(), 7);
  EXPECT_EQ(Point(-3, 4).Sign(), Point(-1, 1));
  EXPECT_EQ(Point::Distance({1, 1}, {4, -3}), 7);
  EXPECT_EQ(Point::Scale({2, 3}, {-1, 4}), Point(-2, 12));
  // The remainder must never be negative, which the C++ % operator alone does not give: -7 % 3 is
  // -1, while the expected index is -7 + 9 = 2. Without a second argument the count is four
  // quarter turns.
  EXPECT_EQ(Point::NormalizeRotationIndex(-1), 3);
  EXPECT_EQ(Point::NormalizeRotationIndex(-1, 4), 3);
  EXPECT_EQ(Point::NormalizeRotationIndex(-7, 3), 2);
  EXPECT_TRUE(Point::IsSameRotationIndex(-1, 7));
  EXPECT_EQ(Point::AngleToDirectionIndex(2.5f * Point::QUADRANT), 2) << "halves go to even";
  // The corner index is not normalised: an angle just below zero gives -1, not 3.
  EXPECT_EQ(Point::AngleToCornerIndex(-0.1f), -1);
  EXPECT_EQ(Point::AngleToHalfSextant(Point::HalfSextantToAngle(5)), 5);
  // Multiplying by a float leaves the grid, so nothing is rounded: z = 3 becomes 1.5, and the
  // height is 0.
  const engine::Vector3 v = Point(2, 3) * 0.5f;
  EXPECT_EQ(v, engine::Vector3(1.0f, 0.0f, 1.5f));
}

TEST(PointTest, OrderHashAndText) {
  EXPECT_EQ(Point(1, 9).CompareTo({2, 0}), -1) << "x first";
  EXPECT_EQ(Point(2, 0).CompareTo({2, 0}), 0);
  EXPECT_EQ(Point(2, 1).CompareTo({2, 0}), 1);
  EXPECT_LT(Point(1, 9), Point(2, 0));
  EXPECT_EQ(Point(13, 6).ToString(), "(13,6)");
  EXPECT_EQ(Point(-1, -2).ToString(), "(-1,-2)");
  // The hash packs z into the upper 16 bits and the low 16 bits of x below it. x must be masked
  // first, because the sign bits of -1 would otherwise overwrite the z half.
  EXPECT_EQ(Point(-1, 2).GetHashCode(), (2 << 16) | 0xFFFF);
  EXPECT_EQ(std::hash<Point>{}(Point(3, 4)), Point::Comparer()(Point(3, 4)));
}

TEST(GridTest, ColumnsAndRowsWrap) {
  auto grid = std::make_unique<Grid>();
  // Returns the cell's address, so equal results mean the same storage and not merely equal
  // contents.
  auto cell = [&](int x, int z) { return &(*grid)[Point{x, z}]; };
  EXPECT_EQ(cell(-1, 0), cell(26, 0));
  EXPECT_EQ(cell(27, 3), cell(0, 3));
  // More than one full turn to the left still wraps: -28 + 2 * 27 = 26.
  EXPECT_EQ(cell(-28, 3), cell(26, 3));
  EXPECT_EQ(cell(5, 256), cell(5, 0));
  EXPECT_EQ(cell(5, -1), cell(5, 255));
  EXPECT_NE(cell(5, 1), cell(5, 0));
}

TEST(GridTest, RowWalkerRunsEachRowLeftToRightInEitherDirection) {
  // The end row is exclusive: rows 3 and 4 of 27 columns make 54 points.
  auto& up = Grid::Rows(3, 5);
  EXPECT_EQ(up.Direction(), 1);
  std::vector<Point> points = Collect(up);
  ASSERT_EQ(points.size(), 54u);
  EXPECT_EQ(points.front(), Point(0, 3));
  EXPECT_EQ(points[26], Point(26, 3));
  EXPECT_EQ(points[27], Point(0, 4));
  EXPECT_EQ(points.back(), Point(26, 4));

  // Counting down, the end row is still the excluded one, so this visits rows 5 and 4. Only the
  // row order reverses; x keeps rising within a row, which is why the last point is (26,4) and not
  // (0,4).
  auto& down = Grid::Rows(5, 3);
  EXPECT_EQ(down.Direction(), -1);
  points = Collect(down);
  ASSERT_EQ(points.size(), 54u);
  EXPECT_EQ(points.front(), Point(0, 5));
  EXPECT_EQ(points.back(), Point(26, 4));

  EXPECT_TRUE(Collect(Grid::Rows(4, 4)).empty());
  // A second enumeration of the same walker rewinds it.
  auto& again = Grid::Rows(0, 1);
  EXPECT_EQ(Collect(again).size(), 27u);
  EXPECT_EQ(Collect(again).size(), 27u);
}

TEST(GridTest, LineWalkerStopsAfterTheRing) {
  // A line has no end point of its own. It makes one lap of the 256 rows and stops before it would
  // return to its start.
  std::vector<Point> points = Collect(Grid::Line({0, 0}, {0, 1}));
  ASSERT_EQ(points.size(), 256u);
  EXPECT_EQ(points.front(), Point(0, 0));
  EXPECT_EQ(points.back(), Point(0, 255));
  points = Collect(Grid::Line({4, 4}, {-1, 0}));
  EXPECT_EQ(points[2], Point(2, 4));
}

TEST(GridTest, RectangleWalker) {
  // The start corner is included and the end row and column are not, whichever way each axis runs.
  // From (3,3) to (1,1) that leaves x = 3, 2 and z = 3, 2.
  struct Case {
    Point start, end;
    std::vector<Point> expected;
  };
  const Case cases[] = {
      {{1, 1}, {3, 3}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      {{3, 3}, {1, 1}, {{3, 3}, {2, 3}, {3, 2}, {2, 2}}},
      {{2, 5}, {2, 8}, {{2, 6}, {2, 7}}},          // zero width: first row skipped
      {{1, 4}, {4, 4}, {{1, 4}, {2, 4}, {3, 4}}},  // zero height: only the start row
  };
  for (const Case& c : cases) EXPECT_EQ(Collect(Grid::Rectangle(c.start, c.end)), c.expected) << c.start.ToString();

  // Column -1 serves as a plain exclusive bound. Were it wrapped to 26 first, the width would be
  // zero; as it stands x runs 26 down to 0 and z 10 down to 8, 27 * 3 = 81 points.
  std::vector<Point> points = Collect(Grid::Rectangle({26, 10}, {-1, 7}));
  ASSERT_EQ(points.size(), 81u);
  EXPECT_EQ(points.front(), Point(26, 10));
  EXPECT_EQ(points[26], Point(0, 10));
  EXPECT_EQ(points.back(), Point(0, 8));
}

TEST(GridTest, NestedRectanglesUseTheSecondWalker) {
  int inner = 0;
  // Rectangle and Rectangle2 must not share their position, or the inner loop would move the outer
  // one. Four outer points times four inner points give 16.
  for (Point outer : Grid::Rectangle({0, 0}, {2, 2}))
    for (Point p : Grid::Rectangle2(outer, outer + Point{2, 2})) inner += (p.x >= outer.x) ? 1 : 0;
  EXPECT_EQ(inner, 16);
}

TEST(GridCellTest, ResetsKeepOrDropTheRoadState) {
  auto grid = std::make_unique<Grid>();
  GridCell& cell = (*grid)[{3, 3}];
  cell.isRoad = true;
  // Deliberately at odds with isRoad, so the check after SemiReset shows that the flag is worked
  // out again from the road state.
  cell.isProp = false;
  cell.isVisitable = true;
  cell.mask = 0x41;
  cell.count = 2;
  cell.group = GridCellGroup::Pavement;
  cell.propPosition = {0.5f, 0.0f, 0.0f};

  // SemiReset keeps what follows from roads (isRoad, mask, count) and returns the ground group and
  // the visit mark to their defaults. The prop offset is left alone too.
  cell.SemiReset();
  EXPECT_TRUE(cell.isRoad);
  EXPECT_TRUE(cell.isProp) << "a road cell is never free for props";
  EXPECT_FALSE(cell.isVisitable);
  EXPECT_EQ(cell.mask, 0x41u);
  EXPECT_EQ(cell.count, 2);
  EXPECT_EQ(cell.group, GridCellGroup::Grass);
  EXPECT_EQ(cell.propPosition.x, 0.5f);

  // Clear resets the cells in place, so the reference taken above still points at the same cell.
  grid->Clear();
  EXPECT_FALSE(cell.isRoad);
  EXPECT_FALSE(cell.isProp);
  EXPECT_EQ(cell.mask, 0u);
  EXPECT_EQ(cell.count, 0);
}

TEST(GridCellTest, LivePiecesGoBackToTheirPoolsTemplatesStay) {
  engine::Engine engine;
  auto grid = std::make_unique<Grid>();
  // A grid cell may hold either a template, which is a shared original, or a live object spawned
  // from it. Clearing must send only the live ones back to a pool; a pooled template could be
  // handed out as if it were an instance.
  Poolable* roadTemplate = RoadPiece::TemplateFor("Road");
  Poolable* propTemplate = RoadPiece::TemplateFor("Grass.Ground");
  Poolable* live = ObjectPool::Spawn(roadTemplate);
  ASSERT_NE(live, nullptr);
  GridCell& cell = (*grid)[Point(1, 1)];
  cell.road = live;
  cell.prop = propTemplate;
  cell.pickup = ObjectPool::Spawn(propTemplate);
  // Kept separately because Clear sets the cell's own pointer to null.
  Poolable* livePickup = cell.pickup;

  grid->Clear();
  EXPECT_EQ(cell.road, nullptr);
  EXPECT_EQ(cell.prop, nullptr);
  EXPECT_EQ(cell.pickup, nullptr);
  EXPECT_FALSE(live->GetSceneObject().ActiveSelf());
  EXPECT_EQ(ObjectPool::GetPool(roadTemplate).size(), 1u) << "the live road piece is pooled again";
  EXPECT_EQ(ObjectPool::GetPool(propTemplate).size(), 1u) << "only the live pickup, not the template";
  EXPECT_FALSE(livePickup->GetSceneObject().ActiveSelf());
  EXPECT_EQ(ObjectPool::Spawn(roadTemplate), live) << "and is handed out again";
}

TEST(MaskTest, BitsAndText) {
  const Mask m(0b1010);
  EXPECT_EQ(m.BitCount(), 2);
  EXPECT_TRUE(m.HasBit(1));
  // 33 modulo 32 is 1, and bit 1 is set in 0b1010.
  EXPECT_TRUE(m.HasBit(33)) << "index taken modulo 32";
  EXPECT_FALSE(m.HasBit(0));
  EXPECT_EQ(m.SetBit(0).value, 0b1011);
  EXPECT_EQ(m.value, 0b1010) << "SetBit returns a new value";
  EXPECT_TRUE(m.HasAnyBits(0b0011));
  EXPECT_FALSE(m.HasAllBits(0b0011));
  EXPECT_TRUE(m.HasAllBits(0b1000));
  EXPECT_EQ(Mask::Bits(4).value, 15);
  EXPECT_EQ(Mask::Bits(0).value, 0);
  // A count of 32 gives 0, the same as a count of 0, and not a full mask. The largest count that
  // fills its bits is 31; Mask(-1) is the way to get all 32.
  EXPECT_EQ(Mask::Bits(32).value, 0);
  EXPECT_EQ(Mask::Bits(31).value, 0x7FFFFFFF);
  // The text has no leading zeros, though an empty mask still prints one digit. Negative values
  // print as their 32 unsigned bits.
  EXPECT_EQ(m.ToString(), "1010");
  EXPECT_EQ(Mask().ToString(), "0");
  EXPECT_EQ(Mask(-1).ToString(), std::string(32, '1'));
  EXPECT_EQ(Mask(-1).BitCount(), 32);
}

TEST(MaskTest, RandomIndexPicksOnlySetBitsEvenly) {
  engine::Engine engine;
  engine::Random::InitState(7);
  int hits[32] = {};
  // An even choice between bits 1 and 3 expects 1000 hits each with a spread of about 22, so the
  // bound of 850 leaves wide room while still catching a lopsided choice.
  for (int i = 0; i < 2000; ++i) ++hits[Mask(0b1010).RandomIndex()];
  EXPECT_EQ(hits[1] + hits[3], 2000);
  EXPECT_GT(hits[1], 850);
  EXPECT_GT(hits[3], 850);
  // An empty mask answers 0, just as a mask holding only bit 0 would, so callers must rule out the
  // empty case themselves.
  EXPECT_EQ(Mask(0).RandomIndex(), 0);
  EXPECT_EQ(Mask(1 << 31).RandomIndex(), 31);
}

TEST(UintExtensionsTest, EightBitRotations) {
  // The rotation works within eight bits: 0x81 shifted left by 2 leaves 0x04, and the top bit
  // comes round as 0x02, which together make 0x06.
  EXPECT_EQ(UintExtensions::RotateLeft(0x81, 2), 0x06u);
  EXPECT_EQ(UintExtensions::RotateRight(0x06, 2), 0x81u);
  for (unsigned v : {0u, 1u, 0x5Au, 0xFFu}) {
    EXPECT_EQ(UintExtensions::RotateLeft(v, 0), v);
    EXPECT_EQ(UintExtensions::RotateLeft(v, 8), v);
    EXPECT_EQ(UintExtensions::RotateRight(UintExtensions::RotateLeft(v, 6), 6), v);
  }
  // The eight neighbour bits are 45 degrees apart, so a quarter turn is two bits: bit 0 (up) moves
  // to bit 2 (right).
  EXPECT_EQ(UintExtensions::RotateLeft(1, 2), 4u) << "a quarter turn clockwise takes up to right";
}

}  // namespace
