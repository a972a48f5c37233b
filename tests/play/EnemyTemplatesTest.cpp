// The enemy car templates the session spawns from.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/physics/Collider.h"
#include "play/enemies/ChargeEnemy.h"
#include "play/enemies/EnemyTemplates.h"
#include "play/enemies/SleepEnemy.h"
#include "tests/play/EnemyFixture.h"
#include "world/WorldContent.h"
#include "world/WorldTemplates.h"
#include "world/spawn/EnemyKinds.h"

TEST(EnemyTemplatesTest, EveryKindTheEnemyInfoNamesComesWithItsBehaviour) {
  enemytest::EnemyTrack track({enemytest::Row("#####")});
  testsupport::LogCapture log;
  EXPECT_EQ(EnemyTemplates::Register(testsupport::AssetsDir() + "/EnemyInfo/EnemyInfo.json"), 0);
  EXPECT_TRUE(log.Errors().empty());
  // The session registers its own enemy cars by the same names afterwards and keeps ours.
  WorldContent::RegisterEnemyTemplates(testsupport::AssetsDir() + "/EnemyInfo/EnemyInfo.json");
  for (const EnemyKindRow& row : kEnemyKinds) {
    SCOPED_TRACE(row.name);
    Poolable* templ = WorldTemplates::Find(row.templateName);
    ASSERT_NE(templ, nullptr);
    auto* enemy = dynamic_cast<Enemy*>(templ);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Kind(), row.type);
    EXPECT_NE(templ->GetSceneObject().GetComponent<engine::BoxCollider>(), nullptr);
  }
  // The tuning is the enemy info's: the charger is the fast one and waits between charges.
  auto* charger = dynamic_cast<ChargeEnemy*>(WorldTemplates::Find("ChargeEnemy"));
  ASSERT_NE(charger, nullptr);
  EXPECT_EQ(charger->speed, 15.0f);
  EXPECT_EQ(charger->chargeCooldown, 0.5f);

  // Each copy of the sleeper shows and hides its own sleep effect, not the template's.
  Poolable* sleeperTemplate = WorldTemplates::Find("SleepEnemy");
  auto* a = dynamic_cast<SleepEnemy*>(ObjectPool::Spawn(sleeperTemplate, engine::Vector3(1, 0, 0), track.track.root));
  auto* b = dynamic_cast<SleepEnemy*>(ObjectPool::Spawn(sleeperTemplate, engine::Vector3(3, 0, 0), track.track.root));
  ASSERT_TRUE(a && b && a->asleepObject && b->asleepObject);
  EXPECT_EQ(a->asleepObject->Parent(), &a->GetSceneObject());
  EXPECT_NE(a->asleepObject, b->asleepObject);
  EXPECT_TRUE(a->IsAsleepShown());
}

// A bad tuning value is named with its file and field; the cars are still made, on defaults.
TEST(EnemyTemplatesTest, ABadTuningValueIsNamedAndTheCarsDriveOnDefaults) {
  enemytest::EnemyTrack track({enemytest::Row("#####")});
  testsupport::TempDir dir;
  const std::string path = dir.File("EnemyInfo.json");
  std::ifstream shipped(testsupport::AssetsDir() + "/EnemyInfo/EnemyInfo.json");
  std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  const std::size_t at = text.find("\"speed\": 15");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 11, "\"speed\": -15");
  std::ofstream(path) << text;
  testsupport::LogCapture log;
  EnemyTemplates::Register(path);
  EXPECT_TRUE(log.Contains(path + ": enemies[2].speed must be more than 0")) << "the charger's entry";
  auto* charger = dynamic_cast<ChargeEnemy*>(WorldTemplates::Find("ChargeEnemy"));
  ASSERT_NE(charger, nullptr);
  EXPECT_EQ(charger->speed, EnemyTuning{}.speed);
}
