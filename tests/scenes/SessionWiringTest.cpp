// The shipped Main scene joins the layers: the collection hands the selected character to
// the session as data, and what the session and the player's car announce (a run starting,
// coins collected, the garage switched off) reaches the collection and the garage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "foundation/ObjectPool.h"
#include "play/Player.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GarageScene.h"
#include "progression/PlayerManager.h"
#include "tests/support/MainSceneRun.h"
#include "world/Game.h"
#include "world/GridCell.h"
#include "world/boosts/Boost.h"

namespace {

// Each test gets a Main scene of its own: gtest builds a new fixture per test, so `scene` exists
// before SetUp steps it and goes away with the fixture. The accessors ask Instance() again at each
// call and dereference it unchecked, so they are for use only while that scene keeps the
// singletons alive.
class SessionWiringTest : public ::testing::Test {
 protected:
  void SetUp() override { scene.Step(2); }

  Game& Session() { return *Game::Instance(); }
  CharacterManager& Characters() { return *CharacterManager::Instance(); }
  // Browses to the character named `name` as the menu does.
  CharacterObject& Select(const std::string& name) {
    const auto& all = Characters().Characters();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i]->Name() != name) continue;
      Characters().SetSelectedIndex(static_cast<int>(i));
      Characters().SwitchSelectedCharacter();
      return *all[i];
    }
    // ADD_FAILURE records the failure but does not leave the function, which still owes its caller
    // a reference. The first character fills that place, so the test runs on but is already
    // failed.
    ADD_FAILURE() << "no character " << name;
    return *all.front();
  }

  testsupport::MainSceneRun scene;
};

// No frame is stepped after Select, so the hand-over has to be complete when
// SwitchSelectedCharacter returns.
TEST_F(SessionWiringTest, ASelectedCarReachesTheSessionWithItsModelPelletAndPowerupTime) {
  CharacterObject& biscuit = Select("Biscuit");
  ASSERT_NE(biscuit.ActiveBoost(), nullptr);
  const RunCharacter& run = Session().GetRunCharacter();
  ASSERT_TRUE(run.selected);
  EXPECT_EQ(run.carTemplate, biscuit.Player()->GetComponent<Poolable>());
  EXPECT_EQ(run.activeBoost, biscuit.ActiveBoost());
  EXPECT_EQ(Session().Placement().powerPelletTemplate, biscuit.ActiveBoost()->GameSprite());

  auto* car = dynamic_cast<Player*>(Session().playerInstance);
  ASSERT_NE(car, nullptr);
  ASSERT_NE(car->Rig(), nullptr);
  EXPECT_EQ(car->Rig()->Template(), run.carTemplate) << "the player's car wears the selected model";
  const float time = biscuit.ActiveBoost()->CalculateBoostValue(biscuit.Level().Value());
  // The timer is expected to hold whole numbers. In the default rounding mode nearbyint sends
  // halves to the even side, so 6.5 would give 6 and 7.5 would give 8.
  EXPECT_EQ(car->PowerupTimer().MaxTime(), std::nearbyint(time));
}

TEST_F(SessionWiringTest, ALevelGainedInTheMenuCountsFromTheNextRunSetUp) {
  CharacterObject& biscuit = Select("Biscuit");
  const Boost* passive = biscuit.PassiveBoost();
  ASSERT_NE(passive, nullptr);
  biscuit.LevelUp();
  biscuit.LevelUp();
  Session().RestartGame();
  EXPECT_FLOAT_EQ(Session().GetPassiveBonus(passive->Type()), passive->CalculateBoostValue(biscuit.Level().Value()));
  // Picks a kind sure to differ from the passive's own: BigPellets when the passive is Score,
  // Score for everything else.
  EXPECT_EQ(Session().GetPassiveBonus(passive->Type() == BoostType::Score ? BoostType::BigPellets : BoostType::Score),
            0.0f)
      << "no bonus of another kind";
}

TEST_F(SessionWiringTest, CoinsARunStartAndTheGarageSwitchReachTheCollectionAndTheGarage) {
  PlayerManager& wallet = *PlayerManager::Instance();
  // The balance is read first and only the difference is checked, so the test does not depend on
  // what the wallet starts with.
  const int coins = wallet.PlayerCoins().Value();
  ASSERT_NE(Player::Instance(), nullptr);
  Player::Instance()->AddCoins(5);
  EXPECT_EQ(wallet.PlayerCoins().Value(), coins + 5);

  CharacterObject& biscuit = Select("Biscuit");
  // Without this check the EXPECT_FALSE below could pass on a garage that was never on.
  ASSERT_TRUE(GarageScene::Instance()->GetSceneObject().ActiveSelf());
  Session().StartGame();
  EXPECT_EQ(Characters().LastPlayedCharacterID().Value(), biscuit.ID()) << "the started run counts as played";
  EXPECT_FALSE(GarageScene::Instance()->GetSceneObject().ActiveSelf()) << "the garage is off during a run";
}

TEST_F(SessionWiringTest, ASpringGivesTheCarItsOwnColliderBackWhenItEnds) {
  CharacterObject& juniper = Select("Juniper");
  ASSERT_NE(juniper.ActiveBoost(), nullptr);
  ASSERT_EQ(juniper.ActiveBoost()->Name(), "Spring");
  Session().StartGame();
  auto* car = dynamic_cast<Player*>(Session().playerInstance);
  ASSERT_NE(car, nullptr);
  auto* box = car->GetSceneObject().GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  // The box must be copied before the pellet is eaten; read later, it would hold the spring's
  // values and the final comparisons would prove nothing.
  const engine::Vector3 ownCenter = box->Center();
  const engine::Vector3 ownSize = box->Size();
  EXPECT_FLOAT_EQ(ownSize.z, 0.8f) << "the car as built";

  // The selected character's power pellet under the car: the car eats it.
  GridCell& cell = Session().GetGrid()[car->GetPoint()];
  // The cell may already hold a pickup. It goes back to the pool before the pointer is
  // overwritten, or it would stay spawned with no cell referring to it.
  if (cell.pickup) ObjectPool::Despawn(cell.pickup);
  cell.pickup = ObjectPool::Spawn(Session().Placement().powerPelletTemplate, car->GetTransform().LocalPosition(),
                                  &Session().GetSceneObject());
  cell.pickupKind = PickupType::Powerup;
  scene.Step(1);
  ASSERT_TRUE(car->PowerupTimer().Counting());
  EXPECT_FLOAT_EQ(box->Size().z, 2.0f) << "the collider reaches forward while the spring runs";

  // The limit of 1800 frames keeps a timer that never ends from hanging the test; the assertion
  // after the loop fails instead.
  for (int frame = 0; frame < 60 * 30 && car->PowerupTimer().Counting(); ++frame) scene.Step(1);
  ASSERT_FALSE(car->PowerupTimer().Counting());
  EXPECT_FLOAT_EQ(box->Size().z, ownSize.z) << "the car's own depth, not an older constant";
  EXPECT_EQ(box->Size(), ownSize);
  EXPECT_EQ(box->Center(), ownCenter);
}

}  // namespace
