// The scene's power-up objects against the boost assets that name them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"
#include "world/boosts/BoostLibrary.h"
#include "play/powerups/Powerup.h"
#include "engine/render/Material.h"
#include "play/powerups/PowerPellet.h"
#include "play/powerups/PowerupHolder.h"
#include "tests/support/TestSupport.h"

TEST(PowerupHolderTest, EveryActiveBoostFindsAConfiguredPowerupOfItsName) {
  engine::Engine engine;
  engine::Resources::SetAssetsDirectory(testsupport::AssetsDir());
  engine::SceneObject& holder = engine::SceneObject::Create("Powerups");
  PowerupHolder::Build(holder);

  int active = 0;
  for (const auto& boost : BoostLibrary::Shared().Boosts()) {
    if (!boost->ActiveBoost()) continue;
    ++active;
    SCOPED_TRACE(boost->Name());
    engine::SceneObject* object = holder.FindChild(boost->Name());
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<Powerup>(), nullptr);
    EXPECT_TRUE(engine::Report::Has("powerups.started." + boost->Name()));
  }
  EXPECT_EQ(active, 8);
  EXPECT_EQ(holder.ChildCount(), 8u);
}

// The horn is the power-up that frightens the chasers: they must read as frightened on
// screen, blue while it runs and white in the blinks, and its start counts as BeepBeep.
TEST(PowerupHolderTest, TheHornFrightensEnemiesBlueAndWhite) {
  engine::Engine engine;
  engine::SceneObject& holder = engine::SceneObject::Create("Powerups");
  PowerupHolder::Build(holder);
  engine::SceneObject* horn = holder.FindChild("BeepBeep");
  ASSERT_NE(horn, nullptr);
  auto* pellet = horn->GetComponent<PowerPellet>();
  ASSERT_NE(pellet, nullptr);
  EXPECT_TRUE(pellet->scareEnemies);
  EXPECT_TRUE(pellet->invincible);
  ASSERT_NE(pellet->blueMaterial, nullptr);
  ASSERT_NE(pellet->whiteMaterial, nullptr);
  EXPECT_GT(pellet->blueMaterial->Color().b, pellet->blueMaterial->Color().r);
  EXPECT_NE(pellet->blueMaterial, pellet->whiteMaterial);
}
