// Boost assets: the value formula, the shipped set and its player-facing texts, and
// the loader's errors.
#include <gtest/gtest.h>

#include "engine/platform/Localization.h"
#include "world/boosts/BoostLibrary.h"
#include "tests/support/TestSupport.h"

// Tests boosts from the inside out: first the value formula on a Boost built by hand, then the
// shipped asset folder, then single JSON texts handed to the library. Loading goes through a
// BoostLibrary, and whatever it reports is read back from a LogCapture that must already exist
// when the load runs. The shipped-set test ties each asset to its localized texts, and the last
// test shows that a rejected file yields null and a log entry.
TEST(Boosts, ValueGrowsLinearlyWithTheLevel) {
  Boost boost;
  boost.SetBaseMultiplier(10.0f);
  boost.SetMultiplierIncrement(2.0f);
  EXPECT_FLOAT_EQ(boost.CalculateBoostValue(1), 10.0f);
  // The level counts from 1, so the increment applies level - 1 times: 10 + 2 * 6 = 22.
  EXPECT_FLOAT_EQ(boost.CalculateBoostValue(7), 22.0f);
}

TEST(Boosts, ShippedSetHasTheEightPowerUpsAndSixBonusesWithTheirTexts) {
  testsupport::LogCapture log;
  BoostLibrary library;
  EXPECT_EQ(library.LoadDirectory(testsupport::AssetsDir() + "/Boosts"), 14);
  EXPECT_TRUE(log.Errors().empty());
  int active = 0;
  engine::Localization::Initialize();
  for (const auto& boost : library.Boosts()) {
    active += boost->ActiveBoost() ? 1 : 0;
    // A power-up object is found by the boost asset's name, the texts by its boost name.
    if (boost->ActiveBoost()) {
      EXPECT_EQ(boost->Name(), boost->RawBoostName());
    }
    EXPECT_TRUE(engine::Localization::HasTerm(boost->BoostNameTerm())) << boost->BoostNameTerm();
    EXPECT_TRUE(engine::Localization::HasTerm(boost->BoostDescriptionTerm())) << boost->BoostDescriptionTerm();
    EXPECT_GT(boost->CalculateBoostValue(1), 0.0f) << boost->Name();
    EXPECT_GE(boost->MultiplierIncrement(), 0.0f) << boost->Name();
  }
  // With 14 boosts loaded, 8 active ones leave 6 passive ones.
  EXPECT_EQ(active, 8);
  EXPECT_EQ(library.Find("ScoreBooster")->Type(), BoostType::Score);
  EXPECT_EQ(library.Find("SuperDots")->Type(), BoostType::BigPellets);
  EXPECT_EQ(library.Find("Magnet")->BoostNameTerm(), "Powerups/Active/Magnet");
  EXPECT_EQ(library.Find("MoreCoins")->BoostDescriptionTerm(), "Powerups/Passive/MoreCoinsDescription");
}

TEST(Boosts, BadBoostFilesAreRejectedWithTheFault) {
  struct Case {
    std::string json;
    std::string fault;
  };
  const Case cases[] = {
      {"{", "not a JSON object"},
      {R"({"activeBoost": true, "baseMultiplier": 1, "multiplierIncrement": 1, "boostName": "X"})",
       "missing field \"type\""},
      {R"({"activeBoost": true, "baseMultiplier": "1", "multiplierIncrement": 1, "boostName": "X", "type": "Magnet"})",
       "\"baseMultiplier\" has the wrong type"},
      {R"({"activeBoost": true, "baseMultiplier": 1, "multiplierIncrement": 1, "boostName": "X", "type": "Rocket"})",
       "unknown type \"Rocket\""},
  };
  // One library takes all the cases under the same name, so a rejected file must not keep its
  // name: otherwise the next case would fail as already loaded and not with its own fault.
  BoostLibrary library;
  for (const Case& c : cases) {
    // A new capture for each case keeps an earlier message from satisfying this case's checks.
    testsupport::LogCapture log;
    EXPECT_EQ(library.Add("Broken", c.json, "Boosts/Broken.json"), nullptr) << c.fault;
    EXPECT_TRUE(log.Contains("Boosts/Broken.json")) << c.fault;
    EXPECT_TRUE(log.Contains(c.fault)) << c.fault;
  }
  const std::string good =
      R"({"activeBoost": false, "baseMultiplier": 1, "multiplierIncrement": 0, "boostName": "X", "type": "Score"})";
  ASSERT_NE(library.Add("Good", good, "Boosts/Good.json"), nullptr);
  testsupport::LogCapture log;
  // The same text was accepted just above, so this refusal can only come from loading it twice.
  EXPECT_EQ(library.Add("Good", good, "Boosts/Good.json"), nullptr);
  EXPECT_TRUE(log.Contains("already loaded"));
}
