// Decisions at a single junction: each kind's preferences, fleeing and the eaten car's.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "play/enemies/DownEnemy.h"
#include "play/enemies/DumbEnemy.h"
#include "play/enemies/TeethEnemy.h"
#include "tests/play/EnemyFixture.h"

using enemytest::EnemyTrack;
using enemytest::Probe;

namespace {

// No cell of this drawing carries a road, so the bits SetRoads writes on one cell are the whole
// junction a case works with.
const std::vector<std::string> Empty(20, std::string(27, '.'));
const ::Point Here{10, 10};

// Directions here are absolute, so a rule about turning has to be translated through `heading`:
// for a car heading right, a left turn is up and a right turn is down.
struct Junction {
  const char* name;
  ::Point heading;
  const char* roads;  // "URDL" letters of the junction cell
  ::Point player;
  ::Point expected;  // the queued direction
};

// Each case gets its own track, so preferences from one decision cannot leak into the next.
// OnCentered is called by hand and no frame is stepped: the car stays on its cell, and as PlaceAt
// clears the queued direction, the value read back comes from this one decision.
template <class Kind>
void ExpectDecisions(const std::vector<Junction>& cases) {
  for (const Junction& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyTrack track(Empty);
    auto& enemy = track.Spawn<Kind>(Here);
    track.SetRoads(Here, c.roads);
    track.player->Place(c.player);
    enemy.PlaceAt(Here, c.heading);
    enemy.OnCentered();
    EXPECT_EQ(enemy.QueuedDirection(), c.expected);
  }
}

}  // namespace

TEST(EnemyDecisionTest, DumbEnemyTurnsLeftThenStraightThenRightThenReverses) {
  // Sides are counted from the heading. In the last case up, right and down are open to a car
  // heading right; up is its left turn and wins. The way back is taken only in the dead end.
  ExpectDecisions<DumbEnemy>({
      {"T-junction left and right", ::Point::up, "LRD", {10, 20}, ::Point::left},
      {"straight or right", ::Point::up, "URD", {0, 0}, ::Point::up},
      {"right only", ::Point::up, "RD", {0, 0}, ::Point::right},
      {"dead end", ::Point::up, "D", {0, 0}, ::Point::down},
      {"heading right, left is up", ::Point::right, "ULRD", {0, 0}, ::Point::up},
  });
}

TEST(EnemyDecisionTest, DownEnemyDrivesDownAndSlidesTowardThePlayersColumn) {
  // The side is chosen by comparing columns: from column 10, a player at 14 gives right and one at
  // 3 gives left. With neither side open the car goes on up, as down would be a reversal.
  ExpectDecisions<DownEnemy>({
      {"moving up, player to the right", ::Point::up, "URDL", {14, 20}, ::Point::right},
      {"moving up, player to the left", ::Point::up, "URDL", {3, 20}, ::Point::left},
      {"moving up, no side road", ::Point::up, "UD", {14, 20}, ::Point::up},
      {"moving right, down is open", ::Point::right, "URDL", {0, 20}, ::Point::down},
      {"moving right, no way down", ::Point::right, "URL", {0, 20}, ::Point::right},
      {"moving down keeps going down", ::Point::down, "URDL", {20, 20}, ::Point::down},
      {"moving down at a T toward the player", ::Point::down, "URL", {20, 20}, ::Point::right},
  });
}

TEST(EnemyDecisionTest, ChaserFollowsThePlayerAndPutsStraightBeforeTheFarSide) {
  // Offsets are taken from (10, 10), so a player at (11, 13) is 3 ahead and 1 to the right. The
  // longer axis decides first. With the player behind, both sides come before straight on, and
  // reversing is left for a dead end.
  ExpectDecisions<TeethEnemy>({
      {"3 ahead, 1 right: straight", ::Point::up, "URDL", {11, 13}, ::Point::up},
      {"1 ahead, 3 right: right", ::Point::up, "URDL", {13, 11}, ::Point::right},
      {"1 ahead, 3 right, no right road: straight", ::Point::up, "UDL", {13, 11}, ::Point::up},
      {"3 behind, 1 right: right", ::Point::up, "URDL", {11, 7}, ::Point::right},
      {"3 behind, 1 right, no right road: left before straight", ::Point::up, "UDL", {11, 7}, ::Point::left},
      {"3 behind, 1 right, only straight: straight", ::Point::up, "UD", {11, 7}, ::Point::up},
      {"3 behind, dead end: reverses", ::Point::up, "D", {11, 7}, ::Point::down},
      {"heading left, player below: left turn is down", ::Point::left, "URDL", {9, 2}, ::Point::down},
  });
}

TEST(EnemyDecisionTest, StandingChaserFirstFacesThePlayerAlongTheLongerAxis) {
  // Diagonal ties lean down-left -> down, down-right -> right, up-left -> left, else up.
  const std::pair<::Point, ::Point> cases[] = {
      {{15, 11}, ::Point::right}, {{11, 4}, ::Point::down}, {{8, 8}, ::Point::down}, {{12, 8}, ::Point::right},
      {{8, 12}, ::Point::left},   {{12, 12}, ::Point::up},  {Here, ::Point::up},
  };
  // The larger offset picks the facing: a player at (11, 4) is 1 right and 6 below, hence down. A
  // player on the car's own cell counts as a tie and gives up.
  for (const auto& [player, facing] : cases) {
    SCOPED_TRACE(player.ToString());
    EnemyTrack track(Empty);
    auto& enemy = track.Spawn<TeethEnemy>(Here);
    track.SetRoads(Here, "URDL");
    track.player->Place(player);
    // A zero heading is how a standing car is expressed. The decision then has to set the
    // direction itself as well as queue a road, and both are checked below.
    enemy.PlaceAt(Here, ::Point::zero);
    enemy.OnCentered();
    EXPECT_EQ(enemy.Direction(), facing);
    EXPECT_NE(enemy.QueuedDirection(), ::Point::zero);
  }
}

TEST(EnemyDecisionTest, ChaserDrawsACoinOnlyOnATieAndTakesEitherSideOfIt) {
  // Player 2 ahead and 2 right: straight and right are equally good.
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    EnemyTrack track(Empty);
    auto& enemy = track.Spawn<TeethEnemy>(Here);
    track.SetRoads(Here, "URDL");
    track.player->Place({12, 12});
    enemy.PlaceAt(Here, ::Point::up);
    // Seeding comes last, after the spawn and the placing, so that whatever those steps may draw
    // cannot shift the decision's own draw. Fixed seeds also make the outcome the same on each
    // run.
    engine::Random::InitState(seed);
    enemy.OnCentered();
    seen.insert(enemy.QueuedDirection().DirectionIndex());
  }
  // Indices follow the order up, right, down, left, so 0 is up and 1 is right. Both must turn up
  // over the 24 seeds, and neither of the other two may.
  EXPECT_EQ(seen, (std::set<int>{0, 1}));

  // No tie: the generator is left exactly where it was.
  EnemyTrack track(Empty);
  auto& enemy = track.Spawn<TeethEnemy>(Here);
  track.SetRoads(Here, "URDL");
  track.player->Place({11, 15});
  enemy.PlaceAt(Here, ::Point::up);
  engine::Random::InitState(7);
  enemy.OnCentered();
  // The first draw after seeding with 7 is compared with the draw that follows the decision. They
  // agree only if the decision took nothing from the generator.
  const std::uint32_t after = engine::Random::NextUInt();
  engine::Random::InitState(7);
  EXPECT_EQ(engine::Random::NextUInt(), after);
}

TEST(EnemyDecisionTest, ScaredEnemyNearThePlayerFleesVerticallyThenSideways) {
  // The side taken is left open, so the round is repeated and the checks accept left or right.
  for (int i = 0; i < 8; ++i) {
    EnemyTrack track(Empty);
    auto& enemy = track.Spawn<TeethEnemy>(Here);
    enemy.SetScared(true);
    track.player->Place({10, 5});  // below, distance 5

    // Moving up, away from the player: keeps going up.
    track.SetRoads(Here, "URDL");
    enemy.PlaceAt(Here, ::Point::up);
    enemy.OnCentered();
    EXPECT_EQ(enemy.QueuedDirection(), ::Point::up);
    // The mask keeps the two low bits, enough for the four direction indices; 0 is up.
    EXPECT_EQ(enemy.Priority()[0] & 3, 0);

    // Moving down toward the player: either side, never straight on while a side exists.
    enemy.PlaceAt(Here, ::Point::down);
    enemy.OnCentered();
    const ::Point side = enemy.QueuedDirection();
    EXPECT_TRUE(side == ::Point::left || side == ::Point::right) << side.ToString();

    // No side road: straight on toward the player rather than reversing.
    track.SetRoads(Here, "UD");
    enemy.PlaceAt(Here, ::Point::down);
    enemy.OnCentered();
    EXPECT_EQ(enemy.QueuedDirection(), ::Point::down);
  }
}

TEST(EnemyDecisionTest, ScaredEnemyFarFromThePlayerKeepsItsLastPreferences) {
  EnemyTrack track(Empty);
  auto& enemy = track.Spawn<TeethEnemy>(Here);
  track.SetRoads(Here, "URDL");
  track.player->Place({14, 10});  // 4 to the right: turn right
  enemy.PlaceAt(Here, ::Point::up);
  enemy.OnCentered();
  ASSERT_EQ(enemy.QueuedDirection(), ::Point::right);

  // Fear is switched on after a normal decision, so there are chase preferences to fall back on.
  enemy.SetScared(true);
  // The distance adds both axes, 10 + 10. The player is now below and to the left, so a fresh
  // chase would not choose right; getting right again shows the old preferences were kept.
  track.player->Place({0, 0});  // distance 20: no fleeing, and the chase is not redone
  enemy.PlaceAt(Here, ::Point::up);
  enemy.OnCentered();
  EXPECT_EQ(enemy.QueuedDirection(), ::Point::right);

  track.player->Place({10, 1});  // distance 9: flees up, away from the player
  enemy.PlaceAt(Here, ::Point::up);
  enemy.OnCentered();
  EXPECT_EQ(enemy.QueuedDirection(), ::Point::up);
}

TEST(EnemyDecisionTest, EatenEnemyPrefersDownWhereverThatIsNoReversal) {
  EnemyTrack track(Empty);
  auto& enemy = track.Spawn<DumbEnemy>(Here);
  track.SetRoads(Here, "URDL");
  track.player->Place({10, 0});
  enemy.PlaceAt(Here, ::Point::right);
  // Die decides at once: PlaceAt cleared the queue and no OnCentered follows, yet down is queued.
  // Alive, this kind would have turned left here, which is up.
  enemy.Die();
  EXPECT_EQ(enemy.QueuedDirection(), ::Point::down);

  // Moving up, down is a reversal: it takes a side.
  enemy.PlaceAt(Here, ::Point::up);
  enemy.OnCentered();
  const ::Point side = enemy.QueuedDirection();
  EXPECT_TRUE(side == ::Point::left || side == ::Point::right) << side.ToString();
}
