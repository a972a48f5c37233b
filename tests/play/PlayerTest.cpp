/*
 * Drives the player's car over small drawn roads and checks input, pickups, the streak and
 * contacts. PlayerTrack turns the drawing's letters into live pickups, and a test then starts the
 * run and presses keys or swipes. Stepping frames moves the car, which collects what comes within
 * its radius; results are read from the score, the report counters and the streak texts. Contacts
 * skip physics and go straight to OnBeginContact. Held keys and report counters outlive a track,
 * so each new one resets them, and a test must call StartFromMenu before input counts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Report.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "foundation/TextEffect.h"
#include "play/Player.h"
#include "tests/play/VehicleTrack.h"
#include "world/Layer.h"
#include "world/Tag.h"
#include "world/spawn/PickupKinds.h"

using vehicletest::Row;
using vehicletest::VehicleTrack;

namespace {

// A speed of 60 cells a second covers one cell per frame at 60 frames a second. Multiplying it by
// 0.25 gives a quarter of a cell per frame, which makes positions easy to count.
constexpr float CellPerFrame = 60.0f;

// A run world with the player's car on a drawn road, pickups from their tags.
class PlayerTrack : public VehicleTrack {
 public:
  explicit PlayerTrack(const std::vector<std::string>& rows, ::Point start, float speed = 10.0f) : VehicleTrack(rows) {
    // The tests compare counters with absolute values, so counts from an earlier track must not
    // remain.
    engine::Report::Clear();
    engine::Input::ReleaseAll();
    // The cast holds because asking for text makes the template with a TextEffect as its poolable
    // component.
    trail = static_cast<TextEffect*>(Template("Trail", "Untagged", true));
    car = &Spawn<Player>(start, speed);
    car->scoreTrailTemplate = trail;
    // Pickup letters of the drawing become live pickups.
    for (int line = 0; line < static_cast<int>(rows.size()); ++line) {
      const int z = static_cast<int>(rows.size()) - 1 - line;
      for (int x = 0; x < static_cast<int>(rows[line].size()); ++x) {
        const char c = rows[line][x];
        // Road and empty letters match none of these and give null, so they place nothing.
        const char* tag = c == 'o'   ? "Pellet"
                          : c == 'O' ? "BigPellet"
                          : c == 'c' ? "Coin"
                          : c == 'C' ? "BigCoin"
                                     : nullptr;
        if (tag) Place({x, z}, tag);
      }
    }
  }
  ~PlayerTrack() { engine::Input::ReleaseAll(); }

  /// A pooled template tagged `tag` (with a text label when `text`).
  Poolable* Template(const std::string& name, const std::string& tag, bool text = false) {
    engine::SceneObject& t = engine::SceneObject::CreateTemplate(name, [text](engine::SceneObject& o) {
      if (text) {
        o.AddComponent<TextEffect>();
        o.AddComponent<engine::TextMesh>();
      } else {
        o.AddComponent<Poolable>();
      }
    });
    t.SetTag(tag);
    return t.GetComponent<Poolable>();
  }

  /// A live pickup tagged `tag` on cell `at`.
  void Place(::Point at, const std::string& tag) {
    // Looking up a new tag inserts a null entry, and the reference lets the next line fill it in.
    // One template per tag is made and shared by the pickups placed with it.
    Poolable*& source = templates[tag];
    if (!source) source = Template(tag, tag);
    GridCell& cell = game->GetGrid()[at];
    cell.pickup = ObjectPool::Spawn(source, static_cast<engine::Vector3>(at), root);
    // The kind comes from the game's own table. A tag without a usable row leaves the cell's kind
    // as it was.
    for (const PickupKindRow& row : kPickupKinds)
      if (row.tag == tag && row.type != PickupType::None) cell.pickupKind = row.type;
  }
  bool HasPickup(::Point at) { return game->GetGrid()[at].pickup != nullptr; }

  /// The shown streak texts, oldest first.
  std::vector<engine::TextMesh*> Trails() {
    std::vector<engine::TextMesh*> out;
    // Children are read in their order under the root. Inactive ones are skipped, so a text that
    // has been switched off no longer counts, and pickups drop out for lack of a TextEffect.
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
      engine::SceneObject& child = root->Child(i);
      if (child.ActiveSelf() && child.GetComponent<TextEffect>())
        out.push_back(child.GetComponent<engine::TextMesh>());
    }
    return out;
  }

  /// Starts the run from the menu (input enabled, not yet playing).
  void StartFromMenu() { game->StartGame(); }

  /// Presses `keys` during the next frame's input phase, then runs that frame.
  void PressAndStep(std::vector<engine::KeyCode> keys) {
    // The keys are set from inside the Input phase, so that the frame being stepped sees them as
    // pressed. The system has to be removed afterwards, or it would press them again in later
    // frames.
    const int id = engine.AddSystem(engine::FramePhase::Input, 0, [keys] {
      for (engine::KeyCode key : keys) engine::Input::SetKey(key, true);
    });
    engine.StepFrames(1);
    engine.RemoveSystem(id);
    engine::Input::ReleaseAll();
  }

  Player* car = nullptr;
  TextEffect* trail = nullptr;
  std::map<std::string, Poolable*> templates;
};

const engine::Color LightBlue(58.0f / 255.0f, 205.0f / 255.0f, 245.0f / 255.0f, 1.0f);

}  // namespace

// ---------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------

TEST(PlayerTest, OfTwoArrowsInOneFrameTheFirstOfUpRightDownLeftWins) {
  using K = engine::KeyCode;
  struct Case {
    std::vector<K> keys;
    ::Point expected;
  };
  // In the pairs the losing key is listed first, so a rule of "first pressed wins" would fail
  // these cases.
  for (const Case& c : {Case{{K::LeftArrow, K::UpArrow}, Point::up}, Case{{K::DownArrow, K::RightArrow}, Point::right},
                        Case{{K::LeftArrow, K::DownArrow}, Point::down}, Case{{K::LeftArrow}, Point::left}}) {
    // A crossing, so every direction is possible at once.
    PlayerTrack track({Row(".#."), Row("###"), Row(".#.")}, {1, 1});
    track.StartFromMenu();
    track.PressAndStep(c.keys);
    EXPECT_EQ(track.car->Direction(), c.expected);
  }
}

TEST(PlayerTest, InputIsIgnoredBeforeTheMenuStartsARunAndWhileAnotherPanelIsOnTop) {
  PlayerTrack track({Row("#"), Row("#")}, {0, 0});
  // The run has not been started from the menu, so the key and the swipe must both be dropped:
  // nothing is queued and play does not begin.
  track.PressAndStep({engine::KeyCode::UpArrow});
  track.car->CheckSwipe(Point::up);
  EXPECT_EQ(track.car->QueuedDirection(), Point::zero);
  EXPECT_FALSE(track.game->IsPlaying());

  track.StartFromMenu();
  bool hudOnTop = false;
  // The listener adds its own verdict to `blocked` and keeps one already set by another. It
  // captures the flag by reference, so changing `hudOnTop` below unblocks input without a new
  // listener.
  track.game->OnCheckInputBlocked.AddListener(&hudOnTop, [&](bool& blocked) { blocked = blocked || !hudOnTop; });
  track.PressAndStep({engine::KeyCode::UpArrow});
  EXPECT_EQ(track.car->Direction(), Point::zero);

  hudOnTop = true;
  // A swipe is handled at once, without a frame, so its effect shows in the queued direction while
  // the car has not yet moved.
  track.car->CheckSwipe(Point::up);
  EXPECT_EQ(track.car->QueuedDirection(), Point::up);
}

TEST(PlayerTest, TheFirstAcceptedDirectionStartsTheRunAndTheCarMovesThatFrame) {
  PlayerTrack track({Row("#"), Row("#"), Row("#")}, {0, 0});
  int moves = 0;
  track.game->OnPlayerMove.AddListener(&moves, [&] { ++moves; });
  track.StartFromMenu();
  track.PressAndStep({engine::KeyCode::UpArrow});
  EXPECT_TRUE(track.game->IsPlaying());
  EXPECT_EQ(moves, 1);
  // Ten cells a second over one frame is 0.167 cells: the frame that accepts the key also drives.
  EXPECT_NEAR(track.car->GetTransform().LocalPosition().z, 10.0f / 60.0f, 1e-4f);
}

// ---------------------------------------------------------------------------------
// Pickups and the streak
// ---------------------------------------------------------------------------------

TEST(PlayerTest, ARowOfPelletsGrowsTheStreakAndTheFirstEmptyCellEndsIt) {
  // Pellets on rows 1-3, row 4 empty, a pellet on row 5.
  PlayerTrack track({Row("o"), Row("#"), Row("o"), Row("o"), Row("o"), Row("#")}, {0, 0}, 0.25f * CellPerFrame);
  track.StartFromMenu();
  // A pellet goes once the car is within 0.95 of its centre: in the first quarter cell
  // after the previous centre, well before its own.
  track.PressAndStep({engine::KeyCode::UpArrow});  // z = 0.25
  // At z = 0.25 row 1 is 0.75 away, inside the 0.95 reach, and row 2 is 1.75 away.
  EXPECT_FALSE(track.HasPickup({0, 1}));
  EXPECT_TRUE(track.HasPickup({0, 2}));
  EXPECT_EQ(track.car->CurrentStreak(), 1);

  // Eight quarter cells on from 0.25. Row 3 is now 0.75 away, so three pellets are eaten with the
  // car still short of it.
  track.engine.StepFrames(8);  // z = 2.25
  EXPECT_EQ(track.game->Score().Value(), 3);
  EXPECT_EQ(track.car->CurrentStreak(), 3);
  std::vector<engine::TextMesh*> trails = track.Trails();
  ASSERT_EQ(trails.size(), 3u);
  EXPECT_EQ(trails.back()->Text(), "3");
  EXPECT_EQ(trails.back()->Color(), engine::Color::White());
  EXPECT_NEAR(trails.back()->GetTransform().LocalPosition().y, 0.1f, 1e-6f);

  track.engine.StepFrames(7);  // z = 4: row 4 reached with nothing eaten since row 3
  EXPECT_EQ(track.car->CurrentStreak(), 0);
  track.engine.StepFrames(1);
  // At z = 4.25 the pellet on row 5 comes within reach. It counts as 1 rather than 4, because the
  // empty row ended the streak.
  EXPECT_EQ(track.car->CurrentStreak(), 1);
  EXPECT_EQ(engine::Report::GetInt("play.pickups.Pellet"), 4);
}

TEST(PlayerTest, PointsTakeTheMultiplierAndAnythingAboveOneShowsLightBlue) {
  struct Case {
    char pickup;
    int multiplier;
    int points;
    bool blue;
  };
  // The colour follows the points paid and not the multiplier: a big pellet at x1 pays 5 and is
  // already blue, while a plain one at x1 pays 1 and stays white.
  for (const Case& c :
       {Case{'o', 1, 1, false}, Case{'o', 2, 2, true}, Case{'O', 1, 5, true}, Case{'O', 3, 15, true}}) {
    PlayerTrack track({Row(std::string(1, c.pickup)), Row("#")}, {0, 0});
    track.car->SetScoreMultiplier(c.multiplier);
    track.StartFromMenu();
    track.PressAndStep({engine::KeyCode::UpArrow});
    // The first frame already brings the pickup within reach, 0.83 away. The further six must not
    // add a second text.
    track.engine.StepFrames(6);
    EXPECT_EQ(track.game->Score().Value(), c.points) << c.pickup << " x" << c.multiplier;
    ASSERT_EQ(track.Trails().size(), 1u);
    EXPECT_EQ(track.Trails()[0]->Color(), c.blue ? LightBlue : engine::Color::White());
    EXPECT_EQ(track.Trails()[0]->Text(), std::to_string(c.points));
  }
}

TEST(PlayerTest, ARadiusOfTwoAndAHalfReachesAFiveByFiveSquareAndOneRowAhead) {
  // Pellets everywhere on a 7x7 patch of road centred on (3, 3).
  std::vector<std::string> rows(7, Row("ooooooo"));
  {
    PlayerTrack track(rows, {3, 3}, 0.0f);
    track.car->SetPickupRadius(2.5f);
    track.car->CollectPickups();  // standing on the centre: no row ahead
    for (int z = 0; z < 7; ++z) {
      for (int x = 0; x < 7; ++x) {
        const int dx = x - 3, dz = z - 3;
        // In whole cells, (2, 1) gives 5 and is taken, while (2, 2) gives 8 and stays. So the
        // corners of the five by five square keep their pellets, although the scan covers them.
        const bool within = dx * dx + dz * dz <= 6;  // 2.5 squared is 6.25
        EXPECT_EQ(track.HasPickup({x, z}), !within) << x << "," << z;
      }
    }
  }

  // Between centres, moving up: row 6 (one past the square) is scanned too.
  PlayerTrack moving(rows, {3, 3}, 0.0f);
  moving.car->SetPickupRadius(2.5f);
  // The car was made with speed 0 and gets 0.6 cells a frame here, enough to leave the centre in
  // one step without reaching the next.
  moving.car->speed = 0.6f * CellPerFrame;
  moving.StartFromMenu();
  moving.car->CheckSwipe(Point::up);
  moving.engine.StepFrames(1);             // z = 3.6, point still row 3
  // The square around row 3 ends at row 5, yet from z = 3.6 row 6 is inside the 2.5 radius.
  // Without the extra row ahead this pellet would be missed.
  EXPECT_FALSE(moving.HasPickup({3, 6}));  // 2.4 away, one row beyond the square
  EXPECT_TRUE(moving.HasPickup({3, 0}));   // 3.6 away
}

TEST(PlayerTest, CoinsPayAndReportWithoutScoring) {
  PlayerTrack track({Row("C"), Row("c"), Row("#")}, {0, 0});
  track.StartFromMenu();
  track.PressAndStep({engine::KeyCode::UpArrow});
  // Thirteen frames in all make 2.17 cells, past both coins on rows 1 and 2.
  track.engine.StepFrames(12);
  // The two coins together pay 6, while the counters below record one pickup of each kind.
  EXPECT_EQ(engine::Report::GetInt("play.coins"), 6);
  EXPECT_EQ(engine::Report::GetInt("play.pickups.Coin"), 1);
  EXPECT_EQ(engine::Report::GetInt("play.pickups.BigCoin"), 1);
  EXPECT_EQ(track.game->Score().Value(), 0);
}

// ---------------------------------------------------------------------------------
// Contacts
// ---------------------------------------------------------------------------------

TEST(PlayerTest, AnEnemyOrTheCloudsEndTheRunOnceAndInvincibilityEatsInstead) {
  struct Case {
    const char* tag;
    bool invincible;
    bool dies;
  };
  for (const Case& c : {Case{"Enemy", false, true}, Case{"Clouds", false, true}, Case{"Enemy", true, false},
                        Case{"Clouds", true, true}}) {
    PlayerTrack track({Row("#"), Row("#")}, {0, 0});
    engine::SceneObject& other = engine::SceneObject::Create("Other", track.root);
    other.SetTag(c.tag);
    auto& collider = other.AddComponent<engine::BoxCollider>();
    int deaths = 0;
    track.game->OnPlayerDie.AddListener(&deaths, [&] { ++deaths; });
    track.car->SetInvincible(c.invincible);
    track.StartFromMenu();
    // Starts play directly, as no key is pressed in this test. The car therefore stays put and the
    // contacts below are the only events.
    track.game->TriggerGameStart();

    track.car->OnBeginContact(collider);
    track.car->OnBeginContact(collider);  // a second touch of the wreck changes nothing
    EXPECT_EQ(deaths, c.dies ? 1 : 0) << c.tag << (c.invincible ? " invincible" : "");
    EXPECT_EQ(track.game->IsPlaying(), !c.dies);
    // Each case builds a new track, which clears the report, so the count is this case's alone.
    EXPECT_EQ(engine::Report::GetInt(std::string("play.deaths.") + c.tag), c.dies ? 1 : 0);
  }
}

TEST(PlayerTest, InvincibleAndInvulnerableChooseTagAndLayer) {
  PlayerTrack track({Row("#")}, {0, 0});
  Player& car = *track.car;
  engine::SceneObject& object = car.GetSceneObject();
  EXPECT_TRUE(object.CompareTag("Player"));
  EXPECT_EQ(object.Layer(), Layer::Player);
  car.SetInvulnerable(true);
  EXPECT_EQ(object.Layer(), Layer::PlayerIgnoreEnemy);
  // Invulnerability is still on here, yet the layer returns to Player. The tag becomes Weapon, and
  // a touch from that tag is what makes an enemy die.
  car.SetInvincible(true);  // invincible wins over invulnerable
  EXPECT_TRUE(object.CompareTag("Weapon"));
  EXPECT_EQ(object.Layer(), Layer::Player);
  car.SetInvincible(false);
  car.SetInvulnerable(false);
  EXPECT_TRUE(object.CompareTag("Player"));
  EXPECT_EQ(object.Layer(), Layer::Player);
  // Both flags are off again, so the change of layer comes from flashing alone.
  car.StartFlashing();
  EXPECT_EQ(object.Layer(), Layer::PlayerIgnoreEnemy);
}
