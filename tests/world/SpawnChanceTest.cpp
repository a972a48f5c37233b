#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "world/spawn/EntitySpawnChance.h"

namespace {

EntitySpawnChance Ramp(float base, float final, float step) {
  EntitySpawnChance chance;
  chance.Set(EntitySpawnChance(base, final, step));
  return chance;
}

}  // namespace

TEST(SpawnChanceTest, RampExpectsTheChanceBeforeEachStepAndStopsAtTheFinalValue) {
  // Nothing drawn: each segment adds its share to what the previous ones left.
  EntitySpawnChance chance = Ramp(0.2f, 0.5f, 0.1f);
  const float expectedTotals[] = {2.0f, 5.0f, 9.0f, 14.0f, 19.0f};
  for (float total : expectedTotals) {
    chance.IncrementSpawnChance(10);
    EXPECT_NEAR(chance.ExpectedSpawnCount(), total, 1e-4f);
    EXPECT_NEAR(chance.CurrentSpawnChance(), total / 10.0f, 1e-5f);
  }
  EXPECT_FLOAT_EQ(chance.IncrementingSpawnChance(), 0.5f);
}

TEST(SpawnChanceTest, NegativeAndZeroStepsRampDownOrHold) {
  EntitySpawnChance down = Ramp(0.5f, 0.2f, -0.2f);
  down.IncrementSpawnChance(10);
  EXPECT_NEAR(down.IncrementingSpawnChance(), 0.3f, 1e-6f);
  down.IncrementSpawnChance(10);
  EXPECT_FLOAT_EQ(down.IncrementingSpawnChance(), 0.2f);
  EXPECT_NEAR(down.ExpectedSpawnCount(), 5.0f + 3.0f, 1e-5f);

  EntitySpawnChance hold = Ramp(0.4f, 0.9f, 0.0f);
  hold.IncrementSpawnChance(5);
  hold.IncrementSpawnChance(5);
  EXPECT_FLOAT_EQ(hold.IncrementingSpawnChance(), 0.4f);
}

TEST(SpawnChanceTest, SetScalesTheBaseAndClearsTheDebt) {
  EntitySpawnChance chance = Ramp(0.2f, 0.5f, 0.1f);
  chance.IncrementSpawnChance(10);
  chance.Set(EntitySpawnChance(0.2f, 0.5f, 0.1f), 2.0f);
  EXPECT_FLOAT_EQ(chance.BaseSpawnChance(), 0.4f);
  EXPECT_FLOAT_EQ(chance.IncrementingSpawnChance(), 0.4f);
  EXPECT_FLOAT_EQ(chance.ExpectedSpawnCount(), 0.0f);
  // The per-slot chance in force is left as it was.
  EXPECT_FLOAT_EQ(chance.CurrentSpawnChance(), 0.2f);
}

TEST(SpawnChanceTest, OverDeliveryIsCarriedIntoTheNextSegment) {
  engine::Engine engine;
  engine::Random::InitState(7);
  // A per-slot chance of 1 makes every asked slot succeed while something is owed.
  EntitySpawnChance chance = Ramp(1.0f, 1.0f, 0.0f);
  chance.IncrementSpawnChance(0.3f);
  EXPECT_TRUE(chance.NextBool());
  EXPECT_NEAR(chance.ExpectedSpawnCount(), -0.7f, 1e-6f);
  EXPECT_FALSE(chance.NextBool());  // nothing owed any more

  // The debt lowers the next segment's chance: 10 slots at 1.0 less 0.7 owed back.
  chance.IncrementSpawnChance(10);
  EXPECT_NEAR(chance.CurrentSpawnChance(), 0.93f, 1e-6f);
}

TEST(SpawnChanceTest, SpawnsPerSegmentFollowTheRampClosely) {
  engine::Engine engine;
  engine::Random::InitState(42);
  EntitySpawnChance chance = Ramp(0.25f, 0.25f, 0.0f);
  const int slots = 40;
  int total = 0;
  for (int segment = 1; segment <= 1000; ++segment) {
    chance.IncrementSpawnChance(slots);
    for (int i = 0; i < slots; ++i) total += chance.NextBool() ? 1 : 0;
    // Carrying the debt keeps the running total near the expectation; independent
    // draws would wander off by dozens over this many slots.
    ASSERT_LE(std::fabs(total - 10.0f * segment), 15.0f) << "segment " << segment;
  }
}

TEST(SpawnChanceTest, ResetParksTheChance) {
  engine::Engine engine;
  EntitySpawnChance zero;
  zero.Reset(0.0f);
  EXPECT_TRUE(std::isinf(zero.ExpectedSpawnCount()));
  EXPECT_FALSE(zero.NextBool());

  EntitySpawnChance one;
  one.Reset(1.0f);
  EXPECT_TRUE(one.NextBool());
  // A segment without slots must not make a slot succeed afterwards.
  EntitySpawnChance empty = Ramp(0.0f, 0.0f, 0.0f);
  empty.IncrementSpawnChance(0);
  EXPECT_FALSE(empty.NextBool());
}
