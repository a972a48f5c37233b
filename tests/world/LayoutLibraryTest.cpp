// The shipped segment and kerb libraries: every chain continues and every cell of every
// segment, joined to every segment that may follow it, can be drawn.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "tests/support/TestSupport.h"
#include "world/Grid.h"
#include "world/layout/RoadLayout.h"

namespace {

class LayoutLibraryTest : public ::testing::Test {
 protected:
  // Both loaders return a list of problems, so an empty list means that everything was read.
  void SetUp() override {
    engine.Time().fixedStep = true;
    EXPECT_TRUE(layout.LoadCellMasks(testsupport::AssetsDir() + "/CellMasks").empty());
    EXPECT_TRUE(layout.LoadSegments(testsupport::AssetsDir() + "/Segments").empty());
  }

  // Cells of rows [zStart, zEnd) drawn with a fallback piece, as "segment (x,z)" texts.
  std::vector<std::string> Undrawable(int zStart, int zEnd, const std::string& where) {
    // Recognises a fallback by comparing template pointers, so the grid must hold chosen templates
    // and not spawned pieces. The road flag and ground group select which fallback to compare
    // with. A null piece means that no choice was made for the row, and counts as undrawable too.
    std::vector<std::string> bad;
    for (int z = zStart; z < zEnd; ++z)
      for (int x = 0; x < Grid::Columns; ++x) {
        const GridCell& cell = grid[Point(x, z)];
        const bool fallback = cell.isRoad ? cell.road == layout.InvalidRoad().Template(cell.group)
                                          : cell.road == layout.InvalidWall().Template(cell.group);
        if (fallback || cell.road == nullptr) bad.push_back(where + " " + Point(x, z).ToString());
      }
    return bad;
  }

  // Declaration order matters: the engine is built first and destroyed last, and the layout refers
  // to the grid, which must exist before it.
  engine::Engine engine;
  std::unique_ptr<Grid> gridStore = std::make_unique<Grid>();
  Grid& grid = *gridStore;
  RoadLayout layout{grid};
};

TEST_F(LayoutLibraryTest, EveryJoinOfTwoSegmentsIsDrawable) {
  ASSERT_GE(layout.Segments().All().size(), 24u);
  // Undrawable tells fallbacks apart by pointer, so it would mean nothing if the fallback and the
  // normal road shared a template.
  EXPECT_NE(layout.InvalidRoad().Template(GridCellGroup::Grass), layout.Road().Template(GridCellGroup::Grass));
  int pairs = 0;
  for (const auto& lower : layout.Segments().All()) {
    // Only pairs that can really meet are tried: the upper segment must begin with the edge type
    // on which the lower one ends.
    for (const SegmentAsset* upper : layout.Segments().SegmentsWithLower(lower->UpperTransitionType())) {
      // Both are cleared for each pair. The grid drops old roads and pieces, and the layout starts
      // again at row 0, so the pair fills rows 0 to 63 with the seam between 31 and 32.
      grid.Clear();
      layout.Clear();
      layout.ApplySegment(*lower, nullptr);
      layout.ApplySegment(*upper, nullptr);
      // The upper segment's top row against its joining row.
      layout.ChooseRoadGroupsForRows(63, 64);
      layout.ChooseRoadTemplatesForRows(63, 64);
      const std::vector<std::string> bad = Undrawable(0, 64, lower->Name() + " + " + upper->Name());
      // Stops at the first bad pair. The message is evaluated only on failure, so front() is never
      // called on an empty list.
      ASSERT_TRUE(bad.empty()) << bad.front() << " and " << bad.size() - 1 << " more";
      ++pairs;
    }
  }
  EXPECT_GT(pairs, 100);
}

TEST_F(LayoutLibraryTest, CoversEveryEdgeEnemyAndTheStart) {
  std::set<SegmentTransitionType> lowers, uppers;
  std::set<EnemyType> enemies;
  int powerSlots = 0;
  for (const auto& segment : layout.Segments().All()) {
    EXPECT_EQ(segment->Rows(), 32) << segment->Name();
    lowers.insert(segment->LowerTransitionType());
    uppers.insert(segment->UpperTransitionType());
    EXPECT_GE(layout.Segments().SegmentsWithLower(segment->UpperTransitionType()).size(), 2u)
        << "more than one way on after " << segment->Name();
    for (int z = 0; z < segment->Rows(); ++z)
      for (int x = 0; x < SegmentAsset::Columns; ++x) {
        const SegmentCell& cell = (*segment)[Point(x, z)];
        if (cell.enemy != EnemyType::None) enemies.insert(cell.enemy);
        // A power slot counts only on road; a pickup value in a cell without road is ignored.
        powerSlots += cell.isRoad && cell.pickup == PickupType::Powerup;
      }
    // Start segments are exempt from the need for a power slot.
    EXPECT_TRUE(segment->Counts().powerupCount > 0 || segment->LowerTransitionType() == SegmentTransitionType::Start)
        << segment->Name() << " has no power slot";
  }
  for (auto type : {SegmentTransitionType::Full, SegmentTransitionType::Left, SegmentTransitionType::Middle,
                    SegmentTransitionType::Right}) {
    EXPECT_TRUE(lowers.contains(type)) << SegmentTransitionTypeName(type);
    EXPECT_TRUE(uppers.contains(type)) << SegmentTransitionTypeName(type);
  }
  EXPECT_EQ(enemies.size(), 5u);
  EXPECT_GT(powerSlots, 24);
  for (const SegmentAsset* start : layout.Segments().SegmentsWithLower(SegmentTransitionType::Start)) {
    EXPECT_TRUE((*start)[Point(13, 6)].isRoad) << start->Name() << ": the car stands on (13,6)";
    EXPECT_EQ(start->Counts().enemyCount, 0) << start->Name();
  }
}

TEST_F(LayoutLibraryTest, ALongRunNeverRunsOutOfSegments) {
  engine::Random::InitState(2024);
  layout.Clear();
  std::set<std::string> seen;
  for (int i = 0; i < 400; ++i) {
    // The draw throws when no segment begins with the current edge type, so a dead end within
    // these 400 steps fails the test by itself.
    const SegmentAsset& segment = layout.NextSegment();
    seen.insert(segment.Name());
    layout.ApplySegment(segment, nullptr);
  }
  // 400 * 32 = 12800 rows, which is 50 laps of the 256-row grid; the length keeps growing and does
  // not wrap.
  EXPECT_EQ(layout.ZLength(), 400 * 32);
  EXPECT_GE(seen.size(), layout.Segments().All().size() - 1) << "nearly every segment turns up";
}

}  // namespace
