#pragma once
// Player: the player's car. A Vehicle steered by the arrow keys or by swipes, that eats
// the pickups of the cells it drives over, keeps a pickup streak, runs the timer of the
// active power-up (telling the power-up about every enemy on the board), and ends the
// run when an enemy or the clouds catch it. There is one at a time: Player::Instance().
//
// The car itself holds its life cycle, its layers and tags and its contacts; the rest is
// done by parts with one job each, which it owns and runs in this order every frame:
// PlayerInput (keys and swipes into the queued direction), the Vehicle movement,
// PlayerPickups (eating, points, streak, coins) and PlayerPowerups (the power-up timer,
// the running power-up, invincibility). The operations below forward to them.
#include <string_view>

#include "foundation/Handler.h"
#include "foundation/Timer.h"
#include "play/PlayerInput.h"
#include "play/PlayerPickups.h"
#include "play/PlayerPowerups.h"
#include "play/Vehicle.h"

class Enemy;
class Powerup;
class PoolableParticle;
class TextEffect;
namespace engine {
class Collider;
}

class Player : public Vehicle {
 public:
  // ---- template data ----
  PoolableParticle* coinPickupParticles = nullptr;
  PoolableParticle* pelletPickupParticles = nullptr;
  PoolableParticle* powerupPickupParticles = nullptr;
  TextEffect* coinPickupEffect = nullptr;
  TextEffect* scoreTrailTemplate = nullptr;
  Poolable* springBonusPointsText = nullptr;

  /// Points for jumping an enemy with the spring.
  static constexpr int SpringBonusPoints = 5;

  /// The current player car, or null.
  static Player* Instance() { return instance; }

  // ---- events ----
  /// Coins the car collected (raised first in AddCoins): the player's wallet takes them.
  /// One event for every car, so the wallet can listen before the first car exists.
  static inline Handler<int> OnAddCoins;
  /// The run ended in a crash: why (the tag of what hit the car), the row reached, the
  /// final score and the segment at that row.
  Handler<std::string_view, int, int, std::string_view> OnRoundEnd;

  // ---- Vehicle ----
  int DefaultLayer() const override;
  int FlashingLayer() const override;
  std::string_view DefaultTag() const override;
  /// Default layer while invincible, flashing layer while invulnerable, else as Vehicle.
  int CurrentLayer() const override;
  /// "Weapon" while invincible, else "Player".
  std::string_view CurrentTag() const override;

  void Awake() override;
  void OnDestroy() override;
  /// Vehicle spawn, faces up, listens to swipes.
  void OnSpawn() override;
  /// Vehicle despawn, power-up stopped, streak cleared, swipes unheard.
  void OnDespawn() override;
  /// Input, movement, pickups, power-up timer.
  void Update() override;
  /// Death by enemy or clouds; the spring jump bonus.
  void OnBeginContact(engine::Collider& other) override;

  // ---- parts ----
  PlayerInput& Input() { return input; }
  PlayerPickups& Pickups() { return pickups; }
  PlayerPowerups& Powerups() { return powerups; }
  /// The session the car drives in, or null.
  Game* Session() const;
  /// The direction to take as soon as the road allows.
  void QueueDirection(::Point value) { queuedDirection = value; }

  // ---- state ----
  bool IsInvincible() const { return powerups.IsInvincible(); }
  /// Stores a changed value, then updates tag and layer.
  void SetInvincible(bool value) { powerups.SetInvincible(value); }
  bool IsInvulnerable() const { return powerups.IsInvulnerable(); }
  /// Stores a changed value, then updates the layer.
  void SetInvulnerable(bool value) { powerups.SetInvulnerable(value); }
  int ScoreMultiplier() const { return pickups.ScoreMultiplier(); }
  void SetScoreMultiplier(int value) { pickups.SetScoreMultiplier(value); }
  /// Radius in cells within which pickups are collected.
  float PickupRadius() const { return pickups.PickupRadius(); }
  void SetPickupRadius(float value) { pickups.SetPickupRadius(value); }
  /// Points scored since the last centre passed without a pickup.
  int CurrentStreak() const { return pickups.CurrentStreak(); }
  /// The power-up whose timer runs, or null.
  Powerup* CurrentPowerup() const { return powerups.CurrentPowerup(); }
  /// The power-up countdown.
  Timer& PowerupTimer() { return powerups.PowerupTimer(); }

  // ---- input ----
  /// The swipe listener: queues `swipeDirection` while input is enabled.
  void CheckSwipe(::Point swipeDirection) { input.CheckSwipe(swipeDirection); }

  // ---- power-ups ----
  /// Active boost of the selected character at its level, plus a boost-duration passive, rounded half to even.
  int GetActiveBoostTime() const { return powerups.GetActiveBoostTime(); }
  /// Sets the timer's full time from GetActiveBoostTime and takes the character's power-up.
  void SetActiveBoostTime() { powerups.SetActiveBoostTime(); }
  /// An enemy joined the session's list: a running power-up takes it in.
  void AddEnemy(Enemy& enemy) { powerups.AddEnemy(enemy); }
  /// An enemy left the session's list: a running power-up lets it go.
  void RemoveEnemy(Enemy& enemy) { powerups.RemoveEnemy(enemy); }

  // ---- pickups ----
  /// Collects the pickups of the cells around the car.
  void CollectPickups() { pickups.CollectPickups(); }
  /// Eats the pickup of `cell` by its kind and returns it to the pool.
  void CollectPickup(GridCell& cell) { pickups.CollectPickup(cell); }
  /// Scores `value` times the multiplier, grows the streak and shows it over `cell`.
  void ScorePoints(int value, const GridCell& cell) { pickups.ScorePoints(value, cell); }
  /// Adds coins with their sound, particles and "+1"/"+5" text.
  void AddCoins(int value) { pickups.AddCoins(value); }

 protected:
  void OnCentered() override;
  void OnCanMove() override;
  void OnTurn() override;
  void OnGameReset() override;
  void OnGameStart() override;

 private:
  void Die(std::string_view reason);
  void JumpOver(const engine::SceneObject& other);

  static inline Player* instance = nullptr;

  PlayerInput input{*this};
  PlayerPickups pickups{*this};
  PlayerPowerups powerups{*this};
  int reportWriter = 0;
};
