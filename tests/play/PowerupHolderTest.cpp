// The scene's power-up objects against the boost assets that name them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"
#include "play/boosts/BoostLibrary.h"
#include "play/powerups/Powerup.h"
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
