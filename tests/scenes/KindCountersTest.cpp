// The report's per-kind counters come from the kinds tables: the shipped scene has one
// for every row, from the start, whether or not the kind turns up in a run.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Report.h"
#include "play/powerups/PowerupKinds.h"
#include "tests/support/MainSceneRun.h"
#include "world/spawn/EnemyKinds.h"
#include "world/spawn/PickupKinds.h"

TEST(KindCounters, TheShippedSceneCountsEveryRowOfTheKindsTables) {
  engine::Report::Clear();
  testsupport::MainSceneRun run;
  run.Step(2);
  auto has = [](const std::string& prefix, std::string_view name) {
    EXPECT_TRUE(engine::Report::Has(prefix + std::string(name))) << prefix << name;
  };
  for (const EnemyKindRow& row : kEnemyKinds)
    for (const char* prefix : {"enemies.spawned.", "enemies.eaten.", "enemies.swept.", "world.enemiesPlaced."})
      has(prefix, row.reportName);
  for (const PickupKindRow& row : kPickupKinds)
    if (!row.reportName.empty()) has("world.pickupsPlaced.", row.reportName);
  for (const PowerupKindRow& row : kPowerupKinds) has("powerups.started.", row.reportName);
}
