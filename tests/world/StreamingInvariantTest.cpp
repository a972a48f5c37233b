#include <gtest/gtest.h>

#include <random>

#include "tests/world/GameTestFixture.h"

using gametest::IsLive;
using gametest::MakeSegment;
using gametest::Session;

namespace {

// A library of random segments: every lower edge has segments leading to random upper
// edges, heights that do not divide the 256-row ring, random road, pickups and enemies.
void AddRandomLibrary(Game& game, unsigned seed) {
  std::mt19937 random(seed);
  const SegmentTransitionType uppers[] = {SegmentTransitionType::Full, SegmentTransitionType::Left,
                                          SegmentTransitionType::Middle, SegmentTransitionType::Right};
  int n = 0;
  for (int lower = 0; lower < kSegmentTransitionTypeCount; ++lower) {
    for (int k = 0; k < 3; ++k) {
      const int rows = std::uniform_int_distribution<int>(5, 41)(random);
      const double density = std::uniform_real_distribution<double>(0.2, 0.7)(random);
      auto cell = [&](int, int) {
        SegmentCell c;
        c.isRoad = std::bernoulli_distribution(density)(random);
        c.pickup = static_cast<PickupType>(std::uniform_int_distribution<int>(0, 2)(random));
        if (std::bernoulli_distribution(0.003)(random))
          c.enemy = static_cast<EnemyType>(std::uniform_int_distribution<int>(1, 5)(random));
        return c;
      };
      game.Layout().Segments().Add(MakeSegment("Random" + std::to_string(n++),
                                               static_cast<SegmentTransitionType>(lower),
                                               uppers[std::uniform_int_distribution<int>(0, 3)(random)], rows, cell));
    }
  }
}

// Every cell's mask and count from its 8 neighbours' road state (the grid wraps).
void ExpectMasksMatchNeighbours(Game& game) {
  Grid& grid = game.GetGrid();
  const Point offsets[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  int wrong = 0;
  for (int z = 0; z < Grid::Height; ++z) {
    for (int x = 0; x < Grid::Columns; ++x) {
      unsigned mask = 0;
      int count = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (!grid[Point(x, z) + offsets[bit]].isRoad) continue;
        mask |= 1u << bit;
        if (bit % 2 == 0) ++count;
      }
      const GridCell& cell = grid[Point(x, z)];
      if (cell.mask != mask || cell.count != count) {
        if (++wrong <= 5)
          ADD_FAILURE() << "cell (" << x << "," << z << ") mask " << cell.mask << " count " << cell.count
                        << ", neighbours give " << mask << " and " << count;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Every shown row holds its own (finished) row: ring slot, piece, grouping, live copies.
void ExpectShownRowsFinished(Game& game, int frame) {
  Grid& grid = game.GetGrid();
  ASSERT_LE(game.Streaming().ZVisibleMax(), game.ZLength() - 1) << "frame " << frame << ": an unfinished row is shown";
  for (int z = game.Streaming().ZVisibleMin() + 1; z < game.Streaming().ZVisibleMax(); ++z) {
    for (int x = 0; x < Grid::Columns; ++x) {
      const GridCell& cell = grid[Point(x, z)];
      ASSERT_EQ(cell.point, Point(x, z)) << "frame " << frame << ": the ring slot holds another row";
      ASSERT_TRUE(IsLive(cell.road)) << "frame " << frame << ": no piece shown at " << Point(x, z).ToString();
      // Road cells are never grouped; every other cell must have its ground kind.
      ASSERT_TRUE(cell.isRoad || !cell.isVisitable)
          << "frame " << frame << ": ground kind not chosen at " << Point(x, z).ToString();
      ASSERT_TRUE(!cell.pickup || IsLive(cell.pickup)) << "frame " << frame;
      ASSERT_TRUE(!cell.prop || IsLive(cell.prop)) << "frame " << frame;
      ASSERT_TRUE(cell.isRoad || !cell.pickup) << "frame " << frame << ": a pickup off the road";
    }
  }
}

}  // namespace

TEST(StreamingInvariantTest, TwoThousandRandomSegmentsKeepMasksRowsAndPiecesConsistent) {
  Session session(gametest::SessionOptions{.gameSegments = false, .gameProps = true, .seed = 2026});
  Game& game = session.Activate();
  AddRandomLibrary(game, 7);
  session.engine.StepFrames(1);
  ASSERT_GE(game.Streaming().SegmentsApplied(), 1);  // how many fill the first rows depends on the drawn heights

  std::mt19937 driver(11);
  int car = 6;
  int frame = 0;
  while (game.Streaming().SegmentsApplied() < 2000) {
    // Mostly forward by up to a segment and a half a frame, sometimes back a little.
    const int step = std::bernoulli_distribution(0.15)(driver) ? -std::uniform_int_distribution<int>(1, 12)(driver)
                                                               : std::uniform_int_distribution<int>(1, 48)(driver);
    car = std::max(6, car + step);
    session.MoveCarTo(car);
    ++frame;
    ExpectShownRowsFinished(game, frame);
    if (HasFatalFailure()) return;
    if (frame % 97 == 0) ExpectMasksMatchNeighbours(game);
  }
  ExpectMasksMatchNeighbours(game);
  EXPECT_GT(game.ZLength(), 2000 * 5);
  EXPECT_GT(game.ZLength() / Grid::Height, 100);  // the ring wrapped many times
  // The layout's own consistency reports stayed silent.
  EXPECT_FALSE(session.log.Contains("Already set"));
  EXPECT_FALSE(session.log.Contains("Already unset"));
}
