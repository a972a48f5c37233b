// The balancing tool: same seed, same summary; coins add up; the fresh profile it uses
// is gone afterwards and the player's own data is untouched.
#include <filesystem>
#include <sstream>

#include "progression/GachaSimulation.h"
#include "tests/progression/ProgressionFixture.h"

TEST_F(ProgressionTest, SimulationIsRepeatableAndLeavesNoProfileBehind) {
  auto profiles = [] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
      count += entry.path().filename().string().rfind("zippity-gacha-", 0) == 0 ? 1 : 0;
    return count;
  };
  const int profilesBefore = profiles();
  std::ostringstream first, second, err;
  GachaSimulationResult result;
  ASSERT_EQ(RunGachaSimulation(60, 9, first, err, &result), 0) << err.str();
  ASSERT_EQ(RunGachaSimulation(60, 9, second, err), 0) << err.str();
  EXPECT_EQ(first.str(), second.str());
  EXPECT_EQ(result.coinsRefunded, result.duplicates * PlayerManager::GachaDuplicateRefund);
  // Credits and refunds pay for every draw; what is left is at most the last draw's refunds.
  const int leftOver = result.coinsCredited + result.coinsRefunded - 60 * PlayerManager::GachaCoinRequirement;
  EXPECT_GE(leftOver, 0);
  EXPECT_LE(leftOver, 2 * PlayerManager::GachaDuplicateRefund);
  EXPECT_GE(result.firstUnlockDraw, 1);
  EXPECT_LE(result.firstUnlockDraw, 10);
  EXPECT_NE(first.str().find("\"drawsUntilAllMaxLevel\": null"), std::string::npos);
  EXPECT_EQ(profiles(), profilesBefore);
  // The test's own profile saw none of it.
  ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  StartManagers();
  EXPECT_EQ(player->PlayerCoins().Value(), 0);
}
