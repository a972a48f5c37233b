#include "play/Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "play/SwipeManager.h"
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
  if (invincible) return DefaultLayer();
  if (invulnerable) return FlashingLayer();
  return Vehicle::CurrentLayer();
}

std::string_view Player::CurrentTag() const { return invincible ? Tag::Weapon : Tag::Player; }

void Player::SetInvincible(bool value) {
  if (invincible == value) return;
  invincible = value;
  UpdateTag();
  UpdateLayer();
}

void Player::SetInvulnerable(bool value) {
  if (invulnerable == value) return;
  invulnerable = value;
  UpdateLayer();
}

// ---------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------

void Player::Awake() {
  instance = this;
  Vehicle::Awake();
  powerupTimer.Set(10.0f, 3.0f, 0.6f);
  powerupTimer.AddCountingListener(Callback<>(this, &Player::OnPowerupCountingChanged));
  powerupTimer.AddFlashingListener(Callback<>(this, &Player::OnPowerupFlashingChanged));
  scoreMultiplier = 1;
  pickupRadius = 0.95f;
  // The selection may have been restored before this car existed.
  SetActiveBoostTime();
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

void Player::OnDestroy() {
  engine::Report::RemoveWriter(reportWriter);
  Vehicle::OnDestroy();
  if (instance == this) instance = nullptr;
}

void Player::OnSpawn() {
  Vehicle::OnSpawn();
  SetDirectionIndex(0);
  SubscribeSwipes();
}

void Player::OnDespawn() {
  Vehicle::OnDespawn();
  powerupTimer.ResetCount();
  hasCollectedPickup = false;
  currentStreak = 0;
  UnsubscribeSwipes();
}

void Player::SubscribeSwipes() {
  if (swipesSubscribed) return;
  if (SwipeManager* swipes = SwipeManager::Instance()) {
    swipes->OnSwipe.AddListener(this, &Player::CheckSwipe);
    swipesSubscribed = true;
  }
}

void Player::UnsubscribeSwipes() {
  if (!swipesSubscribed) return;
  swipesSubscribed = false;
  if (SwipeManager* swipes = SwipeManager::Instance()) swipes->OnSwipe.RemoveListener(this, &Player::CheckSwipe);
}

// ---------------------------------------------------------------------------------
// Per frame and input
// ---------------------------------------------------------------------------------

void Player::Update() {
  // The swipe manager may have registered after the car spawned (scene order).
  if (!swipesSubscribed) SubscribeSwipes();
  CheckInput();
  Vehicle::Update();
  CollectPickups();
  powerupTimer.Update();
}

void Player::CheckInput() {
  if (!game || !game->IsInputEnabled()) return;
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::UpArrow)) {
    queuedDirection = ::Point::up;
  } else if (Input::GetKeyDown(KeyCode::RightArrow)) {
    queuedDirection = ::Point::right;
  } else if (Input::GetKeyDown(KeyCode::DownArrow)) {
    queuedDirection = ::Point::down;
  } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
    queuedDirection = ::Point::left;
  }
}

void Player::CheckSwipe(::Point swipeDirection) {
  if (game && game->IsInputEnabled()) queuedDirection = swipeDirection;
}

void Player::OnCanMove() {
  if (!game) return;
  game->TriggerGameStart();
  game->TriggerPlayerMoved();
}

void Player::OnTurn() {
  if (game) game->PlaySFXTurn();
}

void Player::OnCentered() {
  if (!hasCollectedPickup) currentStreak = 0;
  hasCollectedPickup = false;
}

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
    if (!invincible) Die(Tag::Enemy);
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

engine::SceneObject* Player::EffectParent() const { return GetSceneObject().Parent(); }
