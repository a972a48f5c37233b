#include "play/Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/ObjectPool.h"
#include "play/enemies/Enemy.h"
#include "world/Game.h"
#include "world/Layer.h"
#include "world/Tag.h"
#include "world/scenery/SegmentTracker.h"

// ---------------------------------------------------------------------------------
// Layers and tags
// ---------------------------------------------------------------------------------

int Player::DefaultLayer() const { return Layer::Player; }
int Player::FlashingLayer() const { return Layer::PlayerIgnoreEnemy; }
std::string_view Player::DefaultTag() const { return Tag::Player; }

int Player::CurrentLayer() const {
  if (powerups.IsInvincible()) return DefaultLayer();
  if (powerups.IsInvulnerable()) return FlashingLayer();
  return Vehicle::CurrentLayer();
}

std::string_view Player::CurrentTag() const { return powerups.IsInvincible() ? Tag::Weapon : Tag::Player; }

// ---------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------

void Player::Awake() {
  instance = this;
  Vehicle::Awake();
  powerups.Awake();
  pickups.SetScoreMultiplier(1);
  pickups.SetPickupRadius(0.95f);
  // The selection may have been restored before this car existed.
  powerups.SetActiveBoostTime();
  // Report counters exist from the start so counting never allocates.
  for (std::string_view path : {"play.runs", "play.deaths.Enemy", "play.deaths.Clouds", "play.coins", "play.score",
                                "play.bestScore", "play.bestRow", "play.pickups.Pellet", "play.pickups.BigPellet",
                                "play.pickups.PowerPellet", "play.pickups.Coin", "play.pickups.BigCoin"})
    engine::Report::Add(path, 0);
  // "play.score" sums finished runs; the run still going when the report is written
  // shows under "play.current".
  reportWriter = engine::Report::AddWriter([this] {
    const bool playing = game && game->IsPlaying();
    engine::Report::SetInt("play.current.score", playing ? game->Score().Value() : 0);
    engine::Report::SetInt("play.current.row", playing ? point.z : 0);
  });
}

Game* Player::Session() const { return game.Get(); }

void Player::OnDestroy() {
  engine::Report::RemoveWriter(reportWriter);
  Vehicle::OnDestroy();
  if (instance == this) instance = nullptr;
}

void Player::OnSpawn() {
  Vehicle::OnSpawn();
  SetDirectionIndex(0);
  input.SubscribeSwipes();
}

void Player::OnDespawn() {
  Vehicle::OnDespawn();
  powerups.Stop();
  pickups.ClearStreak();
  input.UnsubscribeSwipes();
}

// ---------------------------------------------------------------------------------
// Per frame
// ---------------------------------------------------------------------------------

void Player::Update() {
  // The swipe manager may have registered after the car spawned (scene order).
  if (!input.SwipesSubscribed()) input.SubscribeSwipes();
  input.CheckInput();
  Vehicle::Update();
  pickups.CollectPickups();
  powerups.Update();
}

void Player::OnCanMove() {
  if (!game) return;
  game->TriggerGameStart();
  game->TriggerPlayerMoved();
}

void Player::OnTurn() {
  if (game) game->PlaySFXTurn();
}

void Player::OnCentered() { pickups.OnCentered(); }

void Player::OnGameStart() { engine::Report::Add("play.runs"); }

void Player::OnGameReset() {
  if (!animator) return;
  animator->SetBool("IsDead", false);
  // Turns and jumps fired while the car lay wrecked must not play when it stands up.
  for (const char* trigger : {"TurnLeft", "TurnRight", "Turn180", "Jump"}) animator->ResetTrigger(trigger);
}

// ---------------------------------------------------------------------------------
// Contacts
// ---------------------------------------------------------------------------------

void Player::OnBeginContact(engine::Collider& other) {
  const engine::SceneObject& object = other.GetSceneObject();
  if (object.CompareTag(Tag::Clouds)) {
    Die(Tag::Clouds);
  } else if (object.CompareTag(Tag::Enemy)) {
    // An invincible car eats the enemy instead; the enemy's side handles that.
    if (!powerups.IsInvincible()) Die(Tag::Enemy);
  } else if (object.CompareTag(Tag::Untagged)) {
    JumpOver(object);
  }
}

void Player::Die(std::string_view reason) {
  // A second contact in the same crash (an enemy and the clouds together, or a car
  // touching the wreck) must not end the run twice.
  if (!game || !game->IsPlaying()) return;
  game->Die();
  const int distance = point.z;
  const int score = game->Score().Value();
  std::string_view segment;
  if (SegmentTracker* tracker = game->GetSegmentTracker()) segment = tracker->GetSegmentAtPosition(distance);
  OnRoundEnd.Invoke(reason, distance, score, segment);
  engine::Report::Add(reason == Tag::Clouds ? "play.deaths.Clouds" : "play.deaths.Enemy");
  engine::Report::Add("play.score", score);
  if (score > engine::Report::GetInt("play.bestScore")) engine::Report::SetInt("play.bestScore", score);
  if (distance > engine::Report::GetInt("play.bestRow")) engine::Report::SetInt("play.bestRow", distance);
  if (animator) animator->SetBool("IsDead", true);
}

void Player::JumpOver(const engine::SceneObject& other) {
  if (Enemy* enemy = other.GetComponent<Enemy>(); enemy && !enemy->HasBeenJumpedByPlayer()) {
    if (game) game->ScorePoints(SpringBonusPoints);
    engine::Vector3 where = enemy->GetTransform().Position();
    where.y = 2.0f;
    if (springBonusPointsText) {
      if (Poolable* text = ObjectPool::Spawn(springBonusPointsText, engine::Vector3(0.0f), nullptr))
        text->GetTransform().SetPosition(where);
    }
    enemy->SetHasBeenJumpedByPlayer(true);
  }
  if (animator) animator->SetTrigger("Jump");
}
