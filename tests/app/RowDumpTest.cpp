#include <gtest/gtest.h>

#include <sstream>

#include "tests/world/GameTestFixture.h"
#include "app/RowDump.h"

using gametest::MakeSegment;
using gametest::Session;

TEST(GameRowDumpTest, RangesAreTwoOrderedRowNumbersWithinTheLimit) {
  struct Case {
    std::string text;
    bool ok;
    int first, last;
  };
  const Case cases[] = {
      {"0:63", true, 0, 63},   {"7:7", true, 7, 7},    {"5:2", false, 0, 0},
      {"-1:4", false, 0, 0},   {"abc", false, 0, 0},   {"3:", false, 0, 0},
      {"0:199", true, 0, 199}, {"0:200", false, 0, 0}, {"1:2x", false, 0, 0},
  };
  for (const Case& c : cases) {
    int first = -9, last = -9;
    std::string error;
    EXPECT_EQ(RowDump::ParseRange(c.text, first, last, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(last, c.last);
    } else {
      EXPECT_NE(error.find("--dump-rows"), std::string::npos) << error;
    }
  }
}

TEST(GameRowDumpTest, PrintsFinishedRowsTopFirstWithRoadPickupsEnemiesAndGround) {
  Session session(gametest::SessionOptions{.gameSegments = false, .gameProps = false});
  Game& game = session.Activate();
  // A road across columns 1..25 on even rows; an enemy slot and an empty slot on row 2.
  auto cell = [](int x, int z) {
    SegmentCell c{z % 2 == 0 && x >= 1 && x <= 25, PickupType::Pellet, EnemyType::None};
    if (z == 2 && x == 5) c.enemy = EnemyType::SleepEnemy;
    if (z == 2 && x == 6) c.pickup = PickupType::None;
    return c;
  };
  game.Layout().Segments().Add(
      MakeSegment("Ladder", SegmentTransitionType::Start, SegmentTransitionType::Full, 8, cell));
  game.Layout().Segments().Add(
      MakeSegment("Ladder", SegmentTransitionType::Full, SegmentTransitionType::Full, 8, cell));
  game.SetEditing(true);  // nothing shown: enemies stay in their cells
  session.engine.StepFrames(1);
  // Every enemy slot starts its enemy; pellets stay pellets.
  game.Placement().EnemySpawnChance().Set(EntitySpawnChance(1.0f, 1.0f, 0.0f));
  game.Placement().CoinSpawnChance().Set(EntitySpawnChance(0.0f, 0.0f, 0.0f));
  game.Placement().BigCoinSpawnChance().Set(EntitySpawnChance(0.0f, 0.0f, 0.0f));
  game.Placement().BigPelletSpawnChance().Set(EntitySpawnChance(0.0f, 0.0f, 0.0f));

  std::ostringstream out;
  RowDump::Write(game, 9, 11, out);
  const std::string text = out.str();
  EXPECT_NE(text.find("legend:"), std::string::npos);
  // Row 10 is the second segment's row 2; the rows between the roads reach the sides
  // of the grid, so they are grass.
  const std::string row11 = "    11 |,,,,,,,,,,,,,,,,,,,,,,,,,,,| Ladder\n";
  const std::string row10 = "    10 |,oooo4=ooooooooooooooooooo,| Ladder\n";
  const std::string row9 = "     9 |,,,,,,,,,,,,,,,,,,,,,,,,,,,| Ladder\n";
  EXPECT_NE(text.find(row11 + row10 + row9), std::string::npos) << text;
}
