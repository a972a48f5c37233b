#include <gtest/gtest.h>

#include "tests/world/GameTestFixture.h"

using gametest::IsLive;
using gametest::MakeSegment;
using gametest::OpenRoad;
using gametest::Session;

namespace {

// An open road from the start, with one enemy slot in the middle of every segment.
void AddOpenRoadLibrary(Game& game, EnemyType enemy = EnemyType::None) {
  auto cell = [enemy](int x, int z) {
    SegmentCell c = OpenRoad(x, z);
    if (x == 13 && z == 16) c.enemy = enemy;
    return c;
  };
  game.Layout().Segments().Add(
      MakeSegment("Start", SegmentTransitionType::Start, SegmentTransitionType::Full, 32, cell));
  game.Layout().Segments().Add(
      MakeSegment("Open", SegmentTransitionType::Full, SegmentTransitionType::Full, 32, cell));
}

bool RowShown(Game& game, int z) {
  for (int x = 0; x < Grid::Columns; ++x)
    if (!IsLive(game.GetGrid()[Point(x, z)].road)) return false;
  return true;
}

bool RowHidden(Game& game, int z) {
  for (int x = 0; x < Grid::Columns; ++x) {
    const GridCell& cell = game.GetGrid()[Point(x, z)];
    if (IsLive(cell.road) || IsLive(cell.pickup) || IsLive(cell.prop)) return false;
  }
  return true;
}

int LiveEnemyCars(Session& session) {
  int count = 0;
  for (std::size_t i = 0; i < session.root->ChildCount(); ++i) {
    const engine::SceneObject& child = session.root->Child(i);
    if (child.ActiveSelf() && child.CompareTag("Enemy")) ++count;
  }
  return count;
}

}  // namespace

TEST(GameStreamingTest, FirstFrameShowsRowsFromZeroUpToTheCarPlusTheRowsAbove) {
  Session session;
  Game& game = session.Activate();
  AddOpenRoadLibrary(game);
  session.engine.StepFrames(1);

  EXPECT_EQ(game.PlayerPoint(), Point(13, 6));
  EXPECT_EQ(game.Streaming().ZVisibleMax(), 6 + 24);
  EXPECT_EQ(game.Streaming().ZVisibleMin(), -1);  // 6 - 10 is below the first row
  for (int z = 0; z < 30; ++z) EXPECT_TRUE(RowShown(game, z)) << "row " << z;
  EXPECT_TRUE(RowHidden(game, 30));
  // Rows are filled a whole segment ahead, and the top shown row is finished.
  EXPECT_EQ(game.ZLength(), 32);
}

TEST(GameStreamingTest, EachRowTheCarAdvancesShowsOneRowAndLaterHidesOne) {
  Session session;
  Game& game = session.Activate();
  AddOpenRoadLibrary(game);
  session.engine.StepFrames(1);

  for (int z = 7; z <= 40; ++z) {
    session.MoveCarTo(z);
    ASSERT_EQ(game.Streaming().ZVisibleMax(), z + 24);
    ASSERT_EQ(game.Streaming().ZVisibleMin(), std::max(-1, z - 10));
    EXPECT_TRUE(RowShown(game, z + 23));
    EXPECT_TRUE(RowHidden(game, z + 24));
    if (z - 10 >= 0) {
      EXPECT_TRUE(RowHidden(game, z - 10)) << "row " << z - 10 << " should be hidden";
    }
    EXPECT_TRUE(RowShown(game, std::max(0, z - 9)));
  }
  // Nothing below row 0 is ever shown, and rows ahead were filled before showing.
  EXPECT_GE(game.ZLength(), 40 + 24 + 1);
}

TEST(GameStreamingTest, ReversingShowsTheSameRowsAgainWithoutRecreatingEnemies) {
  Session session;
  Game& game = session.Activate();
  AddOpenRoadLibrary(game, EnemyType::DumbEnemy);
  // Every enemy slot gets its enemy: base chance 1 from the first segment on.
  session.engine.StepFrames(1);
  game.Placement().EnemySpawnChance().Set(EntitySpawnChance(1.0f, 1.0f, 0.0f));

  session.MoveCarTo(60);    // applies segments 64.. with the enemy chance at 1
  const int row = 96 + 16;  // the enemy slot of the fourth segment
  ASSERT_GE(game.ZLength(), 96);
  session.MoveCarTo(row - 20);
  ASSERT_TRUE(RowShown(game, row));
  ASSERT_GE(LiveEnemyCars(session), 1);
  const GridCell& cell = game.GetGrid()[Point(13, row)];
  const Poolable* roadTemplate = cell.road->Template();
  const Poolable* pickupTemplate = cell.pickup->Template();
  EXPECT_EQ(cell.enemy, nullptr);  // created once

  // Drive on until the row is hidden, then come back.
  session.MoveCarTo(row + 15);
  ASSERT_TRUE(RowHidden(game, row));
  const int enemiesSeen = LiveEnemyCars(session);
  EXPECT_EQ(cell.road, roadTemplate);  // back to holding templates
  EXPECT_EQ(cell.pickup, pickupTemplate);
  session.MoveCarTo(row);
  ASSERT_TRUE(RowShown(game, row));
  EXPECT_EQ(cell.road->Template(), roadTemplate);
  EXPECT_EQ(cell.pickup->Template(), pickupTemplate);
  // The enemy was not created a second time (enemy cars live on their own).
  EXPECT_EQ(LiveEnemyCars(session), enemiesSeen);
}

TEST(GameStreamingTest, SideStripBandsFollowTheShownRows) {
  Session session;
  Game& game = session.Activate();
  AddOpenRoadLibrary(game);
  session.engine.StepFrames(1);
  // Band i covers rows 32i .. 32i+31 and lives in slot i mod 8; it is shown while it
  // overlaps the shown rows zVisibleMin < z < zVisibleMax.
  struct Case {
    int car, above, below;
    std::vector<int> bands;
  };
  const Case cases[] = {
      {6, 26, 7, {0}},              // rows 0..31
      {6, 27, 7, {0, 1}},           // rows 0..32
      {50, 20, 20, {0, 1, 2}},      // rows 31..69
      {50, 20, 19, {1, 2}},         // rows 32..69
      {250, 50, 50, {6, 7, 8, 9}},  // band 8 reuses slot 0
      {230, 50, 50, {5, 6, 7, 8}},  // and the band below comes back when the car reverses
  };
  int car = 6;
  for (const Case& c : cases) {
    game.Streaming().visibleRowsAbove = c.above;
    game.Streaming().visibleRowsBelow = c.below;
    // Row by row, as a car drives, so the shown rows never span the whole ring.
    do {
      car += car < c.car ? 1 : car > c.car ? -1 : 0;
      session.MoveCarTo(car);
    } while (car != c.car);
    std::vector<int> shown;
    for (int slot = 0; slot < RowStreaming::sideGridLength; ++slot) {
      const Poolable* piece = game.Streaming().SideSlot(slot);
      if (!IsLive(piece)) continue;
      const int band = static_cast<int>(piece->GetTransform().LocalPosition().z) / 32;
      EXPECT_EQ(band % RowStreaming::sideGridLength, slot);
      shown.push_back(band);
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, c.bands) << "rows " << game.Streaming().ZVisibleMin() << " < z < "
                              << game.Streaming().ZVisibleMax();
  }
}

TEST(GameStreamingTest, ABrokenSegmentChainStopsFillingWithOneErrorAndKeepsFinishedRows) {
  Session session;
  Game& game = session.Activate();
  // A start segment whose upper edge no segment continues.
  game.Layout().Segments().Add(
      MakeSegment("Start", SegmentTransitionType::Start, SegmentTransitionType::Left, 32, OpenRoad));
  session.engine.StepFrames(1);
  for (int z = 7; z < 60; ++z) session.MoveCarTo(z);
  EXPECT_EQ(session.log.Count("No segment can follow row 32"), 1);
  EXPECT_EQ(game.ZLength(), 32);
  EXPECT_EQ(game.Streaming().ZVisibleMax(), 31);  // row 31 waits for a segment above it
  session.MoveCarTo(20);
  EXPECT_TRUE(RowShown(game, 30));
  EXPECT_TRUE(RowHidden(game, 31));

  // A reset tries again (and says so again).
  game.RestartGame();
  session.engine.StepFrames(1);
  session.MoveCarTo(8);
  EXPECT_EQ(session.log.Count("No segment can follow row 32"), 2);
}
