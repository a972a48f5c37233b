/*
 * Checks how a segment's slots become pickup templates and enemy kinds in grid cells, and how the
 * enemy data behind them is loaded, checked and turned into spawn chances. Most tests begin a
 * session, force the placement's chances to a known debt with Owe, then pass a fresh cell to the
 * placement and look at the pointer it stored. Owe has to come after Begin, because run set-up
 * fills the same chances from the asset. The tests of model turns and of the data file need only
 * an engine, not a game.
 */
#include <gtest/gtest.h>

#include "tests/world/GameTestFixture.h"
#include "world/spawn/EnemyInfoAsset.h"

using gametest::MakeSegment;
using gametest::Session;

namespace {

// A chance that owes `owed` spawns at a per-slot chance of 1 (or nothing when 0).
void Owe(EntitySpawnChance& chance, int owed) {
  // Set clears the old debt but leaves the per-slot chance in force, so the increment below is
  // needed to replace that as well. Owing 2 gives base 1 over 2 slots: 2 expected at chance 1, so
  // the next two draws succeed and the third fails. Owing 0 still advances by one slot, which
  // gives 0 / 1 = 0 and makes every draw fail.
  chance.Set(EntitySpawnChance(owed > 0 ? 1.0f : 0.0f, 1.0f, 0.0f));
  chance.IncrementSpawnChance(static_cast<float>(std::max(owed, 1)));
}

}  // namespace

TEST(SpawnPlacementTest, PickupOfACellFollowsItsSlotRoadAndTheChancesInOrder) {
  Session session;
  Game& game = session.Begin();
  // Separate bits, so a case can owe several kinds at once and show which one is asked first.
  enum Owed { None = 0, Power = 1, BigCoin = 2, BigPellet = 4, Coin = 8 };
  struct Case {
    const char* name;
    bool road;
    PickupType slot;
    int owed;
    Poolable* expected;
  };
  // The expected order on a pellet slot is big coin, big pellet, coin, then the plain pellet. A
  // power slot falls back to a plain pellet when no power-up is owed, and a cell off the road gets
  // nothing whatever is owed.
  const Case cases[] = {
      {"power slot with a power-up owed", true, PickupType::Powerup, Power, game.Placement().powerPelletTemplate},
      {"power slot with nothing owed", true, PickupType::Powerup, None, game.Placement().pelletTemplate},
      {"power slot off the road", false, PickupType::Powerup, Power, nullptr},
      {"empty slot", true, PickupType::None, Power | BigCoin | Coin, nullptr},
      {"pellet slot, nothing owed", true, PickupType::Pellet, None, game.Placement().pelletTemplate},
      {"pellet slot, big coin first", true, PickupType::Pellet, BigCoin | BigPellet | Coin,
       game.Placement().bigCoinPickupTemplate},
      {"pellet slot, then big pellet", true, PickupType::Pellet, BigPellet | Coin,
       game.Placement().bigPelletPickupTemplate},
      {"pellet slot, then coin", true, PickupType::Pellet, Coin, game.Placement().coinPickupTemplate},
      {"pellet slot off the road", false, PickupType::Pellet, Coin, nullptr},
  };
  for (const Case& c : cases) {
    // All four chances are set again for each case, also those owing nothing, so that debt left by
    // an earlier case cannot decide this one.
    Owe(game.Placement().PowerupSpawnChance(), c.owed & Power ? 1 : 0);
    Owe(game.Placement().BigCoinSpawnChance(), c.owed & BigCoin ? 1 : 0);
    Owe(game.Placement().BigPelletSpawnChance(), c.owed & BigPellet ? 1 : 0);
    Owe(game.Placement().CoinSpawnChance(), c.owed & Coin ? 1 : 0);
    GridCell cell;
    cell.isRoad = c.road;
    game.Placement().SetPickupTemplate(cell, c.slot);
    EXPECT_EQ(cell.pickup, c.expected) << c.name;
  }
  // A chance that said yes stops the asking: the later ones keep what they are owed.
  Owe(game.Placement().BigCoinSpawnChance(), 1);
  Owe(game.Placement().CoinSpawnChance(), 1);
  GridCell cell;
  cell.isRoad = true;
  game.Placement().SetPickupTemplate(cell, PickupType::Pellet);
  // The big coin's draw took its debt from 1 to 0. Had the coin chance been drawn too, it would
  // have dropped to 0 as well and later segments would get too few coins.
  EXPECT_FLOAT_EQ(game.Placement().CoinSpawnChance().ExpectedSpawnCount(), 1.0f);
  EXPECT_FLOAT_EQ(game.Placement().BigCoinSpawnChance().ExpectedSpawnCount(), 0.0f);
}

TEST(SpawnPlacementTest, EnemySlotsGetTheirKindOnlyWhenTheEnemyChanceSaysSo) {
  Session session;
  Game& game = session.Begin();
  GridCell cell;
  Owe(game.Placement().EnemySpawnChance(), 2);
  game.Placement().SetEnemyType(cell, EnemyType::ChargeEnemy);
  // Addresses are compared: the cell points at the asset's own entry, not at a copy, so that list
  // must stay in place while cells refer to it.
  EXPECT_EQ(cell.enemy, &game.Placement().GetEnemyInfoAsset().Enemies()[2]);
  ASSERT_NE(cell.enemy->enemyTemplate, nullptr);

  GridCell empty;
  game.Placement().SetEnemyType(empty, EnemyType::None);  // no slot, no draw
  EXPECT_EQ(empty.enemy, nullptr);
  // Two were owed and the ChargeEnemy slot took one. A draw for the None slot would have succeeded
  // at chance 1 and left 0.
  EXPECT_FLOAT_EQ(game.Placement().EnemySpawnChance().ExpectedSpawnCount(), 1.0f);

  Owe(game.Placement().EnemySpawnChance(), 0);
  GridCell refused;
  game.Placement().SetEnemyType(refused, EnemyType::DumbEnemy);
  EXPECT_EQ(refused.enemy, nullptr);
}

TEST(SpawnPlacementTest, RunSetUpTakesTheAssetAndSegmentsAdvanceEveryChance) {
  Session session;
  Game& game = session.Begin();
  const EnemyInfoAsset& asset = game.Placement().GetEnemyInfoAsset();
  const float coinBase = asset.CoinSpawnChance().BaseSpawnChance();
  // No character: no passive bonus multiplies anything; big pellets start at 0.
  EXPECT_FLOAT_EQ(game.Placement().EnemySpawnChance().BaseSpawnChance(), asset.EnemySpawnChance().BaseSpawnChance());
  // The step comes from the placement's own increment value, whereas the base is the asset's.
  EXPECT_FLOAT_EQ(game.Placement().EnemySpawnChance().SpawnChanceIncrement(),
                  game.Placement().EnemySpawnIncrement()->Value());
  EXPECT_FLOAT_EQ(game.Placement().PowerupSpawnChance().BaseSpawnChance(),
                  asset.PowerupSpawnChance().BaseSpawnChance());
  EXPECT_FLOAT_EQ(game.Placement().CoinSpawnChance().BaseSpawnChance(), coinBase);
  EXPECT_FLOAT_EQ(game.Placement().BigCoinSpawnChance().BaseSpawnChance(), coinBase * 0.5f);
  EXPECT_FLOAT_EQ(game.Placement().BigPelletSpawnChance().BaseSpawnChance(), 0.0f);

  // Fresh debts, then one segment of 20 pellets, 2 power slots and 3 enemy slots.
  game.Placement().SetSpawnChances();
  // Only row 0 is road, so the pickups given to cells in other rows must not count: x 0 to 19 are
  // the 20 pellets, x 20 and 21 the 2 power slots. The enemy slots lie in row 5, off the road, and
  // are counted all the same.
  SegmentAsset segment =
      MakeSegment("Counted", SegmentTransitionType::Full, SegmentTransitionType::Full, 32, [](int x, int z) {
        SegmentCell c;
        c.isRoad = z == 0 && x < 22;
        c.pickup = x < 20 ? PickupType::Pellet : PickupType::Powerup;
        c.enemy = z == 5 && x < 3 ? EnemyType::DumbEnemy : EnemyType::None;
        return c;
      });
  game.Placement().ApplySegmentSpawnChances(segment);
  EXPECT_FLOAT_EQ(game.Placement().EnemySpawnChance().ExpectedSpawnCount(),
                  asset.EnemySpawnChance().BaseSpawnChance() * 3);
  EXPECT_FLOAT_EQ(game.Placement().PowerupSpawnChance().ExpectedSpawnCount(),
                  asset.PowerupSpawnChance().BaseSpawnChance() * 2);
  // With a coin base of 0.1, for example, 0.05 * 20 expects 1 big coin. That leaves 19 slots for
  // ordinary coins and 1.9 of them expected, still 0.1 per slot. The 0.0f below is the share of
  // big pellets, whose base is 0 here.
  const float bigCoins = coinBase * 0.5f * 20;
  EXPECT_FLOAT_EQ(game.Placement().BigCoinSpawnChance().ExpectedSpawnCount(), bigCoins);
  // Ordinary coins spread over the pellet slots not expected to hold a big one.
  EXPECT_FLOAT_EQ(game.Placement().CoinSpawnChance().ExpectedSpawnCount(), coinBase * (20 - bigCoins - 0.0f));
  EXPECT_FLOAT_EQ(game.Placement().CoinSpawnChance().CurrentSpawnChance(), coinBase);
}

TEST(SpawnPlacementTest, EnemyModelsTakeTurnsAndNeverMatchThePlayersCar) {
  engine::Engine engine;
  auto model = [](const char* name) { return &engine::SceneObject::Create(name).AddComponent<Poolable>(); };
  Poolable* a = model("A");
  Poolable* b = model("B");
  Poolable* c = model("C");
  struct Case {
    Poolable* player;
    std::vector<Poolable*> expected;
  };
  const Case cases[] = {
      {b, {a, c, a, c, a}},
      {a, {b, c, b, c, b}},
      {nullptr, {a, b, c, a, b}},
  };
  for (const Case& test : cases) {
    // The turn is remembered in the EnemyInfo, so each case needs a new one to start from the
    // first model. With a as the player's car, the calls skip a, give b and c, then wrap past a to
    // b again.
    EnemyInfo info;
    info.alternateRigTemplates = {a, b, c};
    std::vector<Poolable*> got;
    for (std::size_t i = 0; i < test.expected.size(); ++i) got.push_back(info.NextRigTemplate(test.player));
    EXPECT_EQ(got, test.expected);
  }
  // Without models there is nothing to take turns with, and the answer is null, which callers have
  // to expect.
  EnemyInfo none;
  EXPECT_EQ(none.NextRigTemplate(a), nullptr);
}

TEST(SpawnPlacementTest, EnemyInfoAssetLoadsTheGameDataAndNamesWhatIsWrong) {
  engine::Engine engine;
  EnemyInfoAsset asset;
  std::string error;
  ASSERT_TRUE(EnemyInfoAsset::LoadFile(testsupport::AssetsDir() + "/EnemyInfo/EnemyInfo.json", asset, error)) << error;
  EXPECT_EQ(asset.Enemies()[0].enemyTemplateName, "DumbEnemy");
  EXPECT_EQ(asset.Enemies()[4].enemyTemplateName, "TeethEnemy");
  for (const EnemyInfo& info : asset.Enemies()) EXPECT_FALSE(info.rigTemplateNames.empty());
  EXPECT_GT(asset.EnemySpawnChance().SpawnChanceIncrement(), 0.0f);
  // The kinds' tuning comes from the file (the charger is the fast one, the sleeper wakes late).
  EXPECT_EQ(asset.Find(EnemyType::ChargeEnemy)->tuning.speed, 15.0f);
  EXPECT_EQ(asset.Find(EnemyType::SleepEnemy)->tuning.awakeMovesMax, 20);

  const std::string chances =
      R"("enemySpawnChance": {"baseSpawnChance": 0.1}, "powerupSpawnChance": {}, "coinSpawnChance": {})";
  // Has no speed, so cases built from it lack tuning too; the text they expect must still make it
  // into the message.
  const std::string entry = R"({"enemyTemplate": "E", "alternateRigTemplates": ["M"]})";
  // Five entries, the first with `tuning`, the others well tuned.
  auto tuned = [](const std::string& tuning) {
    // The comma is already in place before `tuning`, so the argument must hold at least one member
    // or the text stops being valid JSON.
    std::string list = R"({"enemyTemplate": "E", "alternateRigTemplates": ["M"], )" + tuning + "}";
    for (int i = 0; i < 4; ++i) list += R"(, {"enemyTemplate": "E", "alternateRigTemplates": ["M"], "speed": 7})";
    return list;
  };
  struct Case {
    std::string text;
    std::string mentions;
  };
  // Messages give the entry's index and field. The limits differ: speed must be above 0, while a
  // cooldown of 0 is allowed and only -1 is refused.
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {R"({"powerupSpawnChance": {}, "coinSpawnChance": {}, "enemies": []})", "enemySpawnChance"},
      {"{" + chances + R"(, "enemies": [)" + entry + "]}", "must have 5 entries"},
      {"{" + chances +
           R"(, "enemies": [{"kind": "DownEnemy", "enemyTemplate": "E", "alternateRigTemplates": ["M"]},)" + entry +
           "," + entry + "," + entry + "," + entry + "]}",
       "enemies[0].kind"},
      {"{" + chances + R"(, "enemies": [{"enemyTemplate": "E", "alternateRigTemplates": []},)" + entry + "," + entry +
           "," + entry + "," + entry + "]}",
       "alternateRigTemplates"},
      {R"({"enemySpawnChance": {"baseSpawnChance": "high"}, "powerupSpawnChance": {}, "coinSpawnChance": {}})",
       "enemySpawnChance.baseSpawnChance"},
      // the kinds' tuning
      {"{" + chances + R"(, "enemies": [)" + entry + "," + entry + "," + entry + "," + entry + "," + entry + "]}",
       "enemies[0].speed is missing"},
      {"{" + chances + R"(, "enemies": [)" + tuned(R"("speed": -2)") + "]}", "enemies[0].speed must be more than 0"},
      {"{" + chances + R"(, "enemies": [)" + tuned(R"("speed": "fast")") + "]}", "enemies[0].speed must be a number"},
      {"{" + chances + R"(, "enemies": [)" + tuned(R"("speed": 7, "chargeCooldown": -1)") + "]}",
       "enemies[0].chargeCooldown must be at least 0"},
      {"{" + chances + R"(, "enemies": [)" + tuned(R"("speed": 7, "awakeMovesMin": 2.5)") + "]}",
       "enemies[0].awakeMovesMin must be a whole number"},
      {"{" + chances + R"(, "enemies": [)" + tuned(R"("speed": 7, "awakeMovesMin": 20, "awakeMovesMax": 10)") + "]}",
       "enemies[0].awakeMovesMax must be more than awakeMovesMin"},
  };
  for (const Case& c : cases) {
    EnemyInfoAsset untouched;
    std::string message;
    EXPECT_FALSE(EnemyInfoAsset::Parse(c.text, "bad.json", untouched, message)) << c.text;
    // Parse gets the text itself, so "bad.json" is only a label that has to reappear in the
    // message.
    EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
  }
}

TEST(SpawnPlacementTest, ABrokenEnemyInfoFileLeavesARunWithoutEnemies) {
  Session session;
  // Set before Begin, which is when the enemy info is loaded; a path changed afterwards would come
  // too late for this run.
  session.game->Placement().enemyInfoPath = session.empty.File("missing.json");
  Game& game = session.Begin();
  EXPECT_TRUE(session.log.Contains("Enemy info not loaded"));
  GridCell cell;
  // Makes the draw certain to succeed, so a null template below comes from the failed load and not
  // from a refused spawn.
  Owe(game.Placement().EnemySpawnChance(), 1);
  game.Placement().SetEnemyType(cell, EnemyType::DumbEnemy);
  // The kind is known but has no car: showing the row spawns nothing.
  ASSERT_NE(cell.enemy, nullptr);
  EXPECT_EQ(cell.enemy->enemyTemplate, nullptr);
}
