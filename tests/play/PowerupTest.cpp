// Power-ups on the player's timer: starting, blinking and ending on the player's car and
// on the enemies, including enemies that join or leave while one runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Report.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "play/Player.h"
#include "play/PlayerSetup.h"
#include "play/enemies/DumbEnemy.h"
#include "play/powerups/BeepBeep.h"
#include "play/powerups/DanceParty.h"
#include "play/powerups/DoubleDots.h"
#include "play/powerups/Invisibility.h"
#include "play/powerups/Magnet.h"
#include "play/powerups/PowerPellet.h"
#include "play/powerups/PowerupTimer.h"
#include "play/powerups/ScoreMultiplier.h"
#include "play/powerups/SnowDay.h"
#include "play/powerups/Spring.h"
#include "play/powerups/StreetSweeper.h"
#include "progression/CharacterManager.h"
#include "tests/play/EnemyFixture.h"
#include "world/Tag.h"

using enemytest::Probe;
using enemytest::Row;

namespace {

// Runs power-ups on a small track: the fixture builds a road grid, the player's car and a rig,
// then a test attaches a power-up, feeds the car a pellet and steps the engine frame by frame. Use
// picks the power-up the next pellet will start, its fields are set after that, and Eat starts it,
// so the order matters. Effects on the car and the enemies are read right after the start, during
// the run and just past its end. Enemies spawned or removed in between show that late arrivals get
// the running effect and leavers are let go.
constexpr int FramesPerSecond = 60;
// The player's timer with no character selected: 10 s, blinking through the last 3 s.
constexpr int PowerupFrames = 10 * FramesPerSecond;

// Everything a power-up did, in order: "on", "off", "flash on", "A on", "A flash off"...
class RecordingPowerup : public Powerup {
 public:
  // The base class runs first, so its own reaction is already done when the event is written.
  // Enemies are told through a separate call, which is why the player's "on" can stand ahead of
  // theirs in the list.
  void OnCountingChanged(bool counting) override {
    Powerup::OnCountingChanged(counting);
    events.push_back(counting ? "on" : "off");
  }
  void OnCountingChangedForEnemy(Enemy& enemy, bool counting) override {
    Powerup::OnCountingChangedForEnemy(enemy, counting);
    events.push_back(enemy.GetSceneObject().Name() + (counting ? " on" : " off"));
  }
  void OnFlashingChanged(bool flashing) override { events.push_back(flashing ? "flash on" : "flash off"); }
  void OnFlashingChangedForEnemy(Enemy& enemy, bool flashing) override {
    events.push_back(enemy.GetSceneObject().Name() + (flashing ? " flash on" : " flash off"));
  }
  std::vector<std::string> events;
};

// The player's car on a road with the character manager that hands it its power-up.
class PowerupTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Preferences are shut down before the data directory moves to the temporary folder, and again
    // in TearDown. The folder is a member of the fixture, so a test that calls TearDown and SetUp
    // itself keeps using the same one.
    Brindlewick::BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
    // An empty character folder leaves no character selected, which the 10 s and 3 s behind the
    // frame counts rely on.
    CharacterManager::UseCharacterFolder(noCharacters.Path());
    track = std::make_unique<vehicletest::VehicleTrack>(std::vector<std::string>(40, Row("#####################")));
    Layer::Initialize();
    enemytest::CountRoads(track->game->GetGrid(), 0, 40);
    ConnectPlayerToSession(*track->game);
    characters = &engine::SceneObject::Create("Managers").AddComponent<CharacterManager>();
    // The player and the enemies share this one rig, so Body finds a mesh on either.
    rig = enemytest::EnemyRig();

    player = &track->Spawn<Player>({10, 6}, 0.0f);
    // These numbers are the resting box that the Spring case expects to get back once the power-up
    // ends.
    player->GetSceneObject().AddComponent<engine::BoxCollider>(engine::Vector3(0.0f, 0.5f, 0.0f),
                                                               engine::Vector3(0.6f, 1.0f, 0.6f));
    player->SetRig(rig);
    track->game->playerInstance = player;
    holder = &engine::SceneObject::Create("Powerups");
    // Both templates carry a Poolable, since that component is what ObjectPool::Spawn and the
    // attachment fields take.
    pellet = engine::SceneObject::CreateTemplate("PowerPellet", [](engine::SceneObject& o) {
               o.SetTag(std::string(Tag::PowerPellet));
               o.AddComponent<Poolable>();
             }).GetComponent<Poolable>();
    decoration = engine::SceneObject::CreateTemplate("Decoration", [](engine::SceneObject& o) {
                   o.AddComponent<Poolable>();
                 }).GetComponent<Poolable>();
  }
  void TearDown() override {
    // The fixture's raw pointers refer to objects in this track's scene and must not be used after
    // the reset. SetUp assigns each of them again, which lets a test rebuild the scene between
    // rounds.
    track.reset();
    Brindlewick::BWPlayerPrefs::Shutdown();
    CharacterManager::UseCharacterFolder("");
  }

  /// The power-up object the character's active boost names.
  template <class Kind>
  Kind& Use(const char* name = "Powerup") {
    // Nothing starts here: the object only becomes the one the next pellet fires, which leaves the
    // caller time to set flags and materials on the returned reference. A second call points the
    // boost at the new object.
    Kind& powerup = engine::SceneObject::Create(name, holder).AddComponent<Kind>();
    characters->SetActiveBoostPowerup(&powerup.GetSceneObject());
    player->SetActiveBoostTime();
    return powerup;
  }

  /// The player's car eats a power pellet.
  void Eat() {
    // The pellet is put in a cell and collected by a direct call, so the car at (10, 6) need not
    // drive there. Both the object and its kind must be set, because the cell is all CollectPickup
    // receives.
    GridCell& cell = track->game->GetGrid()[::Point(0, 0)];
    cell.pickup = ObjectPool::Spawn(pellet, engine::Vector3(0.0f), track->root);
    cell.pickupKind = PickupType::Powerup;
    player->CollectPickup(cell);
  }

  Probe<DumbEnemy>& SpawnEnemy(const std::string& name, ::Point at) {
    auto& enemy = track->Spawn<Probe<DumbEnemy>>(at, 0.0f);
    // The name has to be set before the rig. A running power-up has already reached a new enemy
    // when this method returns, and the recorder writes down the name the object has at that
    // moment.
    enemy.GetSceneObject().SetName(name);
    enemy.SetRig(rig);
    return enemy;
  }

  void Step(int frames) { track->engine.StepFrames(frames); }

  // The members are public because the lambdas in the case table reach them through a PowerupTest
  // reference. A class derived from the fixture could not use protected members that way.
  testsupport::TempDir data;
  testsupport::TempDir noCharacters;
  std::unique_ptr<vehicletest::VehicleTrack> track;
  CharacterManager* characters = nullptr;
  Player* player = nullptr;
  Poolable* rig = nullptr;
  Poolable* pellet = nullptr;
  Poolable* decoration = nullptr;
  engine::SceneObject* holder = nullptr;
};

// Needs a car whose rig is set and holds a mesh renderer, as both are dereferenced straight away.
engine::MeshRenderer& Body(Vehicle& car) {
  return *car.Rig()->GetSceneObject().GetComponentInChildren<engine::MeshRenderer>();
}

}  // namespace

// A run lasts 600 frames and blinks from frame 420. C joins at frame 60, and 410 more frames lead
// to frame 470, well inside the blinking, where D joins and A leaves. The last 180 frames reach
// 650, past the end.
TEST_F(PowerupTest, NotificationsReachThePlayerAndEveryEnemyIncludingLateJoinersAndLeavers) {
  auto& first = SpawnEnemy("A", {2, 2});
  SpawnEnemy("B", {4, 2});
  RecordingPowerup& powerup = Use<RecordingPowerup>();
  Eat();
  EXPECT_EQ(powerup.events, (std::vector<std::string>{"on", "B on", "A on"}));  // last to first
  // With the start dropped from the list, the checks below cover only what follows, and a further
  // "on" would mean a second start.
  powerup.events.clear();

  Step(FramesPerSecond);
  SpawnEnemy("C", {6, 2});         // joins while running
  Step(7 * FramesPerSecond - 10);  // into the blinking
  SpawnEnemy("D", {8, 2});         // joins while the flash state may be on
  ObjectPool::Despawn(&first);     // leaves while running
  Step(3 * FramesPerSecond);

  // Blinks go out in list order, but the start and the end run from last to first, so with A gone
  // it is B's "off" that closes the list.
  const std::vector<std::string>& e = powerup.events;
  ASSERT_GE(e.size(), 4u);
  EXPECT_EQ(e[0], "C on");
  // The first blink reaches the power-up, then every listed enemy in list order.
  EXPECT_EQ(std::vector<std::string>(e.begin() + 1, e.begin() + 5),
            (std::vector<std::string>{"flash on", "A flash on", "B flash on", "C flash on"}));
  // Ends: flashing off (if on) before counting off, for the player and for each enemy left.
  EXPECT_EQ(e.back(), "B off");
  EXPECT_EQ(std::count(e.begin(), e.end(), "on"), 0);
  EXPECT_EQ(std::count(e.begin(), e.end(), "off"), 1);
  // A gets its one "off" on leaving the board and no second one when the timer ends.
  EXPECT_EQ(std::count(e.begin(), e.end(), "A off"), 1);
  EXPECT_EQ(std::count(e.begin(), e.end(), "D on"), 1);
  // Blinks every 0.3 s through the last 3 s: ten changes (the last one with the end).
  EXPECT_EQ(std::count(e.begin(), e.end(), "flash on") + std::count(e.begin(), e.end(), "flash off"), 10);
  EXPECT_EQ(player->CurrentPowerup(), nullptr);
}

TEST_F(PowerupTest, PlayerEffectsLastExactlyAsLongAsTheTimer) {
  // One row of the table: make attaches the power-up, before sets a state for it to change, during
  // checks one frame after the pellet, and after checks once the time is up. The functions take
  // the fixture or the player as an argument because both the scene and the player are rebuilt for
  // each row.
  struct Case {
    const char* name;
    std::function<Powerup&(PowerupTest&)> make;
    std::function<void(Player&)> before;
    std::function<void(Player&)> during;
    std::function<void(Player&)> after;
  };
  auto nothing = [](Player&) {};
  // The multiplier cases start from 3 to show that the old value is not restored: it goes 3, 2, 1.
  // The magnet does put the old value back: 1.25, 2.5, 1.25.
  const Case cases[] = {
      {"DoubleDots: 2 while running, then 1 whatever it was",
       [](PowerupTest& t) -> Powerup& { return t.Use<DoubleDots>(); }, [](Player& p) { p.SetScoreMultiplier(3); },
       [](Player& p) { EXPECT_EQ(p.ScoreMultiplier(), 2); }, [](Player& p) { EXPECT_EQ(p.ScoreMultiplier(), 1); }},
      {"ScoreMultiplier: the same", [](PowerupTest& t) -> Powerup& { return t.Use<::ScoreMultiplier>(); },
       [](Player& p) { p.SetScoreMultiplier(3); }, [](Player& p) { EXPECT_EQ(p.ScoreMultiplier(), 2); },
       [](Player& p) { EXPECT_EQ(p.ScoreMultiplier(), 1); }},
      {"Magnet: its radius, then the previous one", [](PowerupTest& t) -> Powerup& { return t.Use<Magnet>(); },
       [](Player& p) { p.SetPickupRadius(1.25f); }, [](Player& p) { EXPECT_FLOAT_EQ(p.PickupRadius(), 2.5f); },
       [](Player& p) { EXPECT_FLOAT_EQ(p.PickupRadius(), 1.25f); }},
      {"Spring: the collider reaches forward", [](PowerupTest& t) -> Powerup& { return t.Use<Spring>(); }, nothing,
       [](Player& p) {
         // Along z the box spans -0.3 to 0.3 at rest. With centre 0.5 and size 2.0 it spans -0.5
         // to 1.5, so nearly all of the growth is in front.
         auto* box = p.GetSceneObject().GetComponent<engine::BoxCollider>();
         EXPECT_EQ(box->Center(), engine::Vector3(0.0f, 0.5f, 0.5f));
         EXPECT_EQ(box->Size(), engine::Vector3(0.6f, 1.0f, 2.0f));
       },
       [](Player& p) {
         auto* box = p.GetSceneObject().GetComponent<engine::BoxCollider>();
         EXPECT_EQ(box->Center(), engine::Vector3(0.0f, 0.5f, 0.0f));
         EXPECT_EQ(box->Size(), engine::Vector3(0.6f, 1.0f, 0.6f));
       }},
      {"invincible flag: the car eats enemies",
       [](PowerupTest& t) -> Powerup& {
         Powerup& p = t.Use<BeepBeep>();
         p.invincible = true;
         return p;
       },
       nothing,
       [](Player& p) {
         // The flag shows up twice on the car, as a state and as a tag, and both must go back at
         // the end.
         EXPECT_TRUE(p.IsInvincible());
         EXPECT_TRUE(p.GetSceneObject().CompareTag(Tag::Weapon));
       },
       [](Player& p) {
         EXPECT_FALSE(p.IsInvincible());
         EXPECT_TRUE(p.GetSceneObject().CompareTag(Tag::Player));
       }},
      {"invulnerable flag: the car touches no enemy",
       [](PowerupTest& t) -> Powerup& {
         Powerup& p = t.Use<BeepBeep>();
         p.invulnerable = true;
         return p;
       },
       nothing, [](Player& p) { EXPECT_EQ(p.GetSceneObject().Layer(), Layer::PlayerIgnoreEnemy); },
       [](Player& p) { EXPECT_EQ(p.GetSceneObject().Layer(), Layer::Player); }},
      {"player attachment",
       [](PowerupTest& t) -> Powerup& {
         Powerup& p = t.Use<DoubleDots>();
         p.playerAttachment = t.decoration;
         p.yOffset = 1.5f;
         return p;
       },
       nothing,
       [](Player& p) {
         // A fatal check is allowed here because the lambda returns void, but it leaves only the
         // lambda, not the test.
         ASSERT_NE(p.Attachment(), nullptr);
         EXPECT_FLOAT_EQ(p.Attachment()->GetTransform().LocalPosition().y, 1.5f);
       },
       [](Player& p) { EXPECT_EQ(p.Attachment(), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each round first tears that scene down. The
    // scene of the last round is left to the framework's own TearDown.
    TearDown();
    SetUp();
    c.make(*this);
    c.before(*player);
    Eat();
    Step(1);
    c.during(*player);
    // Together with the single frame above this makes 601 frames, one more than the run lasts.
    Step(PowerupFrames);
    c.after(*player);
  }
}

TEST_F(PowerupTest, InvisibilityShowsTheSeeThroughMaterialOnTheCar) {
  Invisibility& invisible = Use<Invisibility>();
  invisible.playerAlpha = std::make_shared<engine::Material>("Glass");
  // Read before the pellet, because the material is swapped inside Eat: the next check passes
  // without a frame in between.
  const auto own = Body(*player).SharedMaterial();
  Eat();
  EXPECT_EQ(Body(*player).SharedMaterial(), invisible.playerAlpha);
  Step(PowerupFrames + 1);
  EXPECT_EQ(Body(*player).SharedMaterial(), own);
}

TEST_F(PowerupTest, EnemyFlagsAndDecorationsFollowTheEnemiesOnTheBoard) {
  SnowDay& snow = Use<SnowDay>();
  snow.stopEnemies = true;
  snow.slowEnemies = true;
  snow.enemyAttachment = decoration;
  auto& early = SpawnEnemy("early", {2, 2});
  Eat();
  EXPECT_TRUE(early.IsStopped() && early.IsSlowed());
  ASSERT_NE(early.Attachment(), nullptr);
  EXPECT_FLOAT_EQ(early.Attachment()->GetTransform().LocalPosition().y, 2.0f);  // snow floats higher

  Step(FramesPerSecond);
  auto& late = SpawnEnemy("late", {4, 2});
  // No frame is stepped after the spawn, so a newcomer must be stopped and decorated on joining,
  // not on the next update.
  EXPECT_TRUE(late.IsStopped());
  EXPECT_NE(late.Attachment(), nullptr);

  // An enemy that dies while it runs is let go at once.
  early.Die();
  EXPECT_FALSE(early.IsStopped() || early.IsSlowed());
  EXPECT_EQ(early.Attachment(), nullptr);

  Step(PowerupFrames);
  EXPECT_FALSE(late.IsStopped() || late.IsSlowed());
  EXPECT_EQ(late.Attachment(), nullptr);
}

TEST_F(PowerupTest, PowerPelletTurnsEnemiesBlueAndBlinksThemWhite) {
  PowerPellet& pellets = Use<PowerPellet>();
  pellets.scareEnemies = true;
  pellets.blueMaterial = std::make_shared<engine::Material>("Blue");
  pellets.whiteMaterial = std::make_shared<engine::Material>("White");
  auto& enemy = SpawnEnemy("A", {2, 2});
  const auto own = Body(enemy).SharedMaterial();
  Eat();
  EXPECT_EQ(Body(enemy).SharedMaterial(), pellets.blueMaterial);
  // The enemy's own flashing state is on from the start, while its material is still blue. It is
  // not the same thing as the timer's Flashing, which the loops below wait for.
  EXPECT_TRUE(enemy.IsScared());
  EXPECT_TRUE(enemy.IsFlashing());

  // Into the blinking: step until the flash state is on, then a newcomer turns white at once.
  Step(7 * FramesPerSecond);
  while (!player->PowerupTimer().Flashing()) Step(1);
  EXPECT_EQ(Body(enemy).SharedMaterial(), pellets.whiteMaterial);
  auto& newcomer = SpawnEnemy("B", {4, 2});
  EXPECT_EQ(Body(newcomer).SharedMaterial(), pellets.whiteMaterial);
  while (player->PowerupTimer().Flashing()) Step(1);
  EXPECT_EQ(Body(enemy).SharedMaterial(), pellets.blueMaterial);

  Step(3 * FramesPerSecond);
  EXPECT_EQ(Body(enemy).SharedMaterial(), own);
  EXPECT_FALSE(enemy.IsScared());
}

TEST_F(PowerupTest, DancePartyAndSpringChangeTheEnemiesWhileRunning) {
  Use<DanceParty>();
  auto& dancer = SpawnEnemy("A", {2, 2});
  Eat();
  EXPECT_TRUE(dancer.GetAnimator()->GetBool("IsDancing"));
  Step(PowerupFrames + 1);
  EXPECT_FALSE(dancer.GetAnimator()->GetBool("IsDancing"));

  // The dance has ended by now, so the same enemy can show the second effect on its own.
  Use<Spring>();
  Eat();
  EXPECT_TRUE(dancer.GetSceneObject().CompareTag(Tag::Untagged));
  Step(PowerupFrames + 1);
  EXPECT_TRUE(dancer.GetSceneObject().CompareTag(Tag::Enemy));
}

TEST_F(PowerupTest, StreetSweeperSweepsTwoToSixOfTheEnemiesInReach) {
  // The set is sorted, so its first and last elements are the smallest and largest sweep over the
  // twelve seeds.
  std::set<int> counts;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    TearDown();
    SetUp();
    // Seeded after SetUp, so random draws made while building the scene cannot shift the sweep.
    engine::Random::InitState(seed);
    StreetSweeper& sweeper = Use<StreetSweeper>();
    sweeper.secondaryEnemyAttachment = decoration;
    sweeper.enemyAttachment = decoration;
    std::vector<Enemy*> near;
    // These stand in row 10, four rows from the car, and there are more of them than one sweep can
    // take, so some survive every round.
    for (int i = 0; i < 10; ++i) near.push_back(&SpawnEnemy("near" + std::to_string(i), {i, 10}));
    auto& far = SpawnEnemy("far", {10, 38});  // 32 rows away: out of reach
    Eat();

    int swept = 0;
    for (Enemy* enemy : near) {
      // Survivors in reach are still marked by the running sweep, while the swept ones have died
      // and keep only the persistent mark.
      if (!enemy->IsDead()) {
        EXPECT_TRUE(enemy->Sweep());
        continue;
      }
      ++swept;
      EXPECT_TRUE(enemy->PersistentSweep());
      EXPECT_FALSE(enemy->Sweep());  // its own end notification ran as it died
      EXPECT_EQ(enemy->Attachment(), nullptr);
      std::size_t shown = 0;  // its model and the sweeper's effect (pooled leftovers are inactive)
      for (std::size_t i = 0; i < enemy->GetSceneObject().ChildCount(); ++i)
        shown += enemy->GetSceneObject().Child(i).ActiveSelf() ? 1 : 0;
      EXPECT_EQ(shown, 2u);
    }
    counts.insert(swept);
    EXPECT_EQ(swept, sweeper.EnemiesSwept());
    EXPECT_FALSE(far.IsDead());
    EXPECT_EQ(far.Attachment(), nullptr);  // out of reach: no decoration either

    Step(PowerupFrames + 1);
    EXPECT_EQ(sweeper.EnemiesSwept(), 0);
  }
  // The cap is checked before the count grows: one more than maxEnemies can go.
  EXPECT_GE(*counts.begin(), 2);
  // The upper count must really occur in at least one seed, whereas 2 is only a lower bound.
  EXPECT_EQ(*counts.rbegin(), 6);
  EXPECT_GT(counts.size(), 1u);
}

TEST_F(PowerupTest, SecondPelletRestartsTheTimeWithoutANewStart) {
  DoubleDots& dots = Use<DoubleDots>();
  (void)dots;
  // Compared as a difference, since the counter may already hold starts from earlier tests. The
  // key carries the kind's name, although the object itself is called "Powerup".
  const std::int64_t started = engine::Report::GetInt("powerups.started.DoubleDots");
  Eat();
  Step(8 * FramesPerSecond);
  Eat();
  EXPECT_EQ(engine::Report::GetInt("powerups.started.DoubleDots"), started + 1);
  // That makes 16 s since the first pellet, well past its 10 s. The second pellet came at 8 s, so
  // the run now ends at 18 s, and the 3 s stepped below lead to 19 s.
  Step(8 * FramesPerSecond);
  EXPECT_EQ(player->ScoreMultiplier(), 2);  // still running: the countdown started again
  Step(3 * FramesPerSecond);
  EXPECT_EQ(player->ScoreMultiplier(), 1);
}

TEST_F(PowerupTest, TheBarFillsWithTheShareOfTimeLeftAndNamesNothingWithoutACharacter) {
  PowerupTimer& bar = engine::SceneObject::Create("Bar").AddComponent<PowerupTimer>();
  Use<Magnet>();
  EXPECT_FALSE(bar.IsShown());
  Eat();
  EXPECT_TRUE(bar.IsShown());
  EXPECT_NE(bar.ActivePowerup(), nullptr);
  Step(5 * FramesPerSecond);
  // 300 of 600 frames are gone, and the tolerance of 0.01 allows for about six frames either way.
  EXPECT_NEAR(bar.FillAmount(), 0.5f, 0.01f);
  Step(5 * FramesPerSecond + 2);
  EXPECT_FALSE(bar.IsShown());
  EXPECT_EQ(bar.FillAmount(), 0.0f);
  EXPECT_TRUE(bar.PowerupName().empty());
}
