// The enemy car templates the session spawns from.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "play/enemies/EnemyTemplates.h"
#include "play/enemies/SleepEnemy.h"
#include "tests/play/EnemyFixture.h"
#include "world/WorldContent.h"
#include "world/WorldTemplates.h"

TEST(EnemyTemplatesTest, EveryKindTheEnemyInfoNamesComesWithItsBehaviour) {
  enemytest::EnemyTrack track({enemytest::Row("#####")});
  EnemyTemplates::Register();
  // The session registers its own enemy cars by the same names afterwards and keeps ours.
  WorldContent::RegisterEnemyTemplates(testsupport::AssetsDir() + "/EnemyInfo/EnemyInfo.json");
  for (auto [name, kind] : {std::pair{"DumbEnemy", EnemyType::DumbEnemy}, {"DownEnemy", EnemyType::DownEnemy},
                            {"ChargeEnemy", EnemyType::ChargeEnemy}, {"SleepEnemy", EnemyType::SleepEnemy},
                            {"TeethEnemy", EnemyType::TeethEnemy}}) {
    SCOPED_TRACE(name);
    Poolable* templ = WorldTemplates::Find(name);
    ASSERT_NE(templ, nullptr);
    auto* enemy = dynamic_cast<Enemy*>(templ);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Kind(), kind);
    EXPECT_NE(templ->GetSceneObject().GetComponent<engine::BoxCollider>(), nullptr);
  }

  // Each copy of the sleeper shows and hides its own sleep effect, not the template's.
  Poolable* sleeperTemplate = WorldTemplates::Find("SleepEnemy");
  auto* a = dynamic_cast<SleepEnemy*>(ObjectPool::Spawn(sleeperTemplate, engine::Vector3(1, 0, 0), track.track.root));
  auto* b = dynamic_cast<SleepEnemy*>(ObjectPool::Spawn(sleeperTemplate, engine::Vector3(3, 0, 0), track.track.root));
  ASSERT_TRUE(a && b && a->asleepObject && b->asleepObject);
  EXPECT_EQ(a->asleepObject->Parent(), &a->GetSceneObject());
  EXPECT_NE(a->asleepObject, b->asleepObject);
  EXPECT_TRUE(a->IsAsleepShown());
}
