/*
 * Runs a power-up from pellet to end and checks who is told what, and in which order. PowerupTrack
 * makes a recording power-up the active boost of a character manager; eating a pellet hands it to
 * the car, and its callbacks turn into lines of text. Take empties that log, so each comparison
 * covers what happened since the previous one. The car stands still, so pellets are eaten when a
 * test asks for it, while stepping frames runs the car's countdown. Enemies are told apart by
 * name, which must be set before they join the session.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "play/Player.h"
#include "play/PlayerSetup.h"
#include "play/enemies/DumbEnemy.h"
#include "play/powerups/Powerup.h"
#include "progression/CharacterManager.h"
#include "tests/play/VehicleTrack.h"

using vehicletest::Row;
using vehicletest::VehicleTrack;

namespace {

// Writes down every notification, for the car ("car") and per enemy (its name).
class RecordingPowerup : public Powerup {
 public:
  void OnCountingChanged(bool counting) override {
    log.push_back(std::string("car counting ") + (counting ? "on" : "off"));
  }
  void OnCountingChangedForEnemy(Enemy& enemy, bool counting) override {
    log.push_back(enemy.GetSceneObject().Name() + " counting " + (counting ? "on" : "off"));
  }
  void OnFlashingChanged(bool flashing) override {
    log.push_back(std::string("car flashing ") + (flashing ? "on" : "off"));
  }
  void OnFlashingChangedForEnemy(Enemy& enemy, bool flashing) override {
    log.push_back(enemy.GetSceneObject().Name() + " flashing " + (flashing ? "on" : "off"));
  }
  // Exchanging with an empty vector returns the lines and clears the log in one step; calling it
  // without using the result discards the notifications so far.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
};

// The drawn road with the player's car, a character manager whose active boost is the
// recording power-up, and enemies that register with the session as in a run.
class PowerupTrack : public VehicleTrack {
 public:
  PowerupTrack() : VehicleTrack({Row("#######"), Row("#######")}) {
    // The prefs are closed before the data directory moves to the temporary one. The destructor
    // closes them again, and its body runs before the members are destroyed, so `data` still
    // exists at that point.
    Brindlewick::BWPlayerPrefs::Shutdown();
    engine::Application::UseDataDirectory(data.Path());
    CharacterManager::UseCharacterFolder(empty.Path());
    ConnectPlayerToSession(*game);
    engine::SceneObject& managers = engine::SceneObject::Create("Managers");
    characters = &managers.AddComponent<CharacterManager>();
    engine::SceneObject& holder = engine::SceneObject::Create("Powerup");
    powerup = &holder.AddComponent<RecordingPowerup>();
    characters->SetActiveBoostPowerup(&holder);
    rig = engine::SceneObject::CreateTemplate("Rig", [](engine::SceneObject& o) {
            o.AddComponent<Poolable>();
          }).GetComponent<Poolable>();
    car = &Spawn<Player>({0, 0}, 0.0f);
    // Five seconds in all, with flashing over the last three. The frame counts in the tests are
    // worked out from these two values.
    car->PowerupTimer().Set(5.0f, 3.0f, 0.6f);
  }
  ~PowerupTrack() { Brindlewick::BWPlayerPrefs::Shutdown(); }

  DumbEnemy& AddEnemy(const std::string& name, ::Point at) {
    DumbEnemy& enemy = Spawn<DumbEnemy>(at, 0.0f);
    // The name comes before SetRig because joining the list during a running power-up notifies at
    // once, and the recorded line takes its text from the name.
    enemy.GetSceneObject().SetName(name);
    enemy.SetRig(rig);  // joins the session's enemy list
    return enemy;
  }

  /// A power pellet on the car's own cell, eaten at once.
  void EatPowerPellet() {
    engine::SceneObject& pellet =
        engine::SceneObject::CreateTemplate("PowerPellet", [](engine::SceneObject& o) { o.AddComponent<Poolable>(); });
    pellet.SetTag("PowerPellet");
    GridCell& cell = game->GetGrid()[car->GetPoint()];
    cell.pickup =
        ObjectPool::Spawn(pellet.GetComponent<Poolable>(), static_cast<engine::Vector3>(car->GetPoint()), root);
    // The cell needs both the pickup and its kind. CollectPickups is then called directly, so the
    // pellet is gone without a frame passing and without the countdown moving.
    cell.pickupKind = PickupType::Powerup;
    car->CollectPickups();
  }

  testsupport::TempDir data;
  CharacterManager* characters = nullptr;
  RecordingPowerup* powerup = nullptr;
  Poolable* rig = nullptr;
  Player* car = nullptr;
};

}  // namespace

TEST(PlayerPowerupTest, APowerPelletStartsThePowerupForTheCarAndEveryEnemyLastFirst) {
  PowerupTrack track;
  track.AddEnemy("A", {2, 0});
  track.AddEnemy("B", {4, 1});
  ASSERT_EQ(track.game->Enemies().size(), 2u);

  track.EatPowerPellet();
  EXPECT_EQ(track.car->CurrentPowerup(), track.powerup);
  // The power-up holds the car's own timer rather than one of its own, so restarting that timer is
  // enough to extend it.
  EXPECT_EQ(track.powerup->GetTimer(), &track.car->PowerupTimer());
  // The car is told first, then the enemies in reverse order of joining.
  EXPECT_EQ(track.powerup->Take(), (std::vector<std::string>{"car counting on", "B counting on", "A counting on"}));

  // A second pellet restarts the same countdown without starting anything again.
  track.engine.StepFrames(60);
  // One second has passed, so about 4 s are left before this pellet and the full 5 s after it.
  track.EatPowerPellet();
  EXPECT_FLOAT_EQ(track.car->PowerupTimer().TimeLeft(), 5.0f);
  EXPECT_TRUE(track.powerup->Take().empty());
}

TEST(PlayerPowerupTest, EnemiesJoiningOrLeavingMidwayGetTheirShareInOrder) {
  PowerupTrack track;
  track.AddEnemy("A", {2, 0});
  track.EatPowerPellet();
  track.powerup->Take();

  DumbEnemy& late = track.AddEnemy("Late", {5, 0});
  EXPECT_EQ(track.powerup->Take(), std::vector<std::string>{"Late counting on"});

  // The last 3 s of 5 blink: from 2 s on, the flash state turns on.
  track.engine.StepFrames(125);
  ASSERT_TRUE(track.car->PowerupTimer().Flashing());
  // Flashing runs through the enemies in joining order, the opposite of how counting starts.
  EXPECT_EQ(track.powerup->Take(), (std::vector<std::string>{"car flashing on", "A flashing on", "Late flashing on"}));
  DumbEnemy& blinking = track.AddEnemy("Blinking", {6, 1});
  // An enemy that joins during the flash catches up on both states, counting first. One that
  // leaves has them undone in reverse, flashing first.
  EXPECT_EQ(track.powerup->Take(), (std::vector<std::string>{"Blinking counting on", "Blinking flashing on"}));
  ObjectPool::Despawn(&late);
  EXPECT_EQ(track.powerup->Take(), (std::vector<std::string>{"Late flashing off", "Late counting off"}));
  (void)blinking;

  // The end: the flash goes off first, then counting, and the car keeps no power-up.
  track.engine.StepFrames(240);
  const std::vector<std::string> end = track.powerup->Take();
  // This guards the index below, since `size() - 3` on an unsigned size would wrap round. Two
  // enemies are still listed, so the car's line sits third from the end, followed by Blinking and
  // then A.
  ASSERT_GE(end.size(), 3u);
  EXPECT_EQ(end.back(), "A counting off");
  EXPECT_EQ(end[end.size() - 3], "car counting off");
  EXPECT_EQ(track.car->CurrentPowerup(), nullptr);
}

TEST(PlayerPowerupTest, DespawningTheCarEndsARunningPowerup) {
  PowerupTrack track;
  track.AddEnemy("A", {2, 0});
  track.EatPowerPellet();
  track.powerup->Take();
  // The car leaves long before flashing would begin, so the first line is the end of counting and
  // no flash has to be switched off.
  ObjectPool::Despawn(track.car);
  const std::vector<std::string> end = track.powerup->Take();
  ASSERT_FALSE(end.empty());
  EXPECT_EQ(end.front(), "car counting off");
  EXPECT_EQ(track.car->CurrentPowerup(), nullptr);
}

TEST(PlayerPowerupTest, JumpingAnUntaggedEnemyPaysFivePointsOncePerSpring) {
  PowerupTrack track;
  DumbEnemy& enemy = track.AddEnemy("A", {1, 0});
  enemy.GetSceneObject().SetTag("Untagged");  // as the spring leaves them
  auto& collider = enemy.GetSceneObject().AddComponent<engine::BoxCollider>();
  track.game->StartGame();
  track.game->TriggerGameStart();
  const int before = track.game->Score().Value();
  track.car->OnBeginContact(collider);
  // The first contact marks the enemy as jumped, so the second pays nothing more.
  track.car->OnBeginContact(collider);
  EXPECT_EQ(track.game->Score().Value(), before + Player::SpringBonusPoints);
  EXPECT_TRUE(enemy.HasBeenJumpedByPlayer());
  EXPECT_EQ(track.car->CurrentStreak(), 0);  // no multiplier, no streak
  EXPECT_TRUE(track.game->IsPlaying());
}
