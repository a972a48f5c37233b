#pragma once
// Player: the player's car. A Vehicle steered by the arrow keys or by swipes, that eats
// the pickups of the cells it drives over, keeps a pickup streak, runs the timer of the
// active power-up (telling the power-up about every enemy on the board), and ends the
// run when an enemy or the clouds catch it. There is one at a time: Player::Instance().
//
// Streak: every scored point adds to the streak; a cell centre passed without a pickup
// since the previous centre ends it. The collection area reaches one cell ahead, so a
// pellet is normally eaten just before its centre and a row of filled cells keeps the
// streak growing.
//
// The pieces live in separate files: Player.cpp (input, life cycle, contacts),
// PlayerPickups.cpp (eating, scores, coins), PlayerPowerups.cpp (the power-up timer).
#include <string_view>

#include "foundation/Handler.h"
#include "foundation/Timer.h"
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

  /// Colour of a streak text after a pellet worth more than one point.
  static constexpr float BonusStreakRed = 58.0f / 255.0f;
  static constexpr float BonusStreakGreen = 205.0f / 255.0f;
  static constexpr float BonusStreakBlue = 245.0f / 255.0f;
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

  // ---- state ----
  bool IsInvincible() const { return invincible; }
  /// Stores a changed value, then updates tag and layer.
  void SetInvincible(bool value);
  bool IsInvulnerable() const { return invulnerable; }
  /// Stores a changed value, then updates the layer.
  void SetInvulnerable(bool value);
  int ScoreMultiplier() const { return scoreMultiplier; }
  void SetScoreMultiplier(int value) { scoreMultiplier = value; }
  /// Radius in cells within which pickups are collected.
  float PickupRadius() const { return pickupRadius; }
  void SetPickupRadius(float value) { pickupRadius = value; }
  /// Points scored since the last centre passed without a pickup.
  int CurrentStreak() const { return currentStreak; }
  /// The power-up whose timer runs, or null.
  Powerup* CurrentPowerup() const { return powerup; }
  /// The power-up countdown.
  Timer& PowerupTimer() { return powerupTimer; }

  // ---- input ----
  /// The swipe listener: queues `swipeDirection` while input is enabled.
  void CheckSwipe(::Point swipeDirection);

  // ---- power-ups ----
  /// Active boost of the selected character at its level, plus a boost-duration passive, rounded half to even.
  int GetActiveBoostTime() const;
  /// Sets the timer's full time from GetActiveBoostTime and takes the character's power-up.
  void SetActiveBoostTime();
  /// An enemy joined the session's list: a running power-up takes it in.
  void AddEnemy(Enemy& enemy);
  /// An enemy left the session's list: a running power-up lets it go.
  void RemoveEnemy(Enemy& enemy);

  // ---- pickups ----
  /// Collects the pickups of the cells around the car.
  void CollectPickups();
  /// Eats the pickup of `cell` by its tag and returns it to the pool.
  void CollectPickup(GridCell& cell);
  /// Scores `value` times the multiplier, grows the streak and shows it over `cell`.
  void ScorePoints(int value, const GridCell& cell);
  /// Adds coins with their sound, particles and "+1"/"+5" text.
  void AddCoins(int value);

 protected:
  void OnCentered() override;
  void OnCanMove() override;
  void OnTurn() override;
  void OnGameReset() override;
  void OnGameStart() override;

 private:
  void CheckInput();
  void OnPowerupCountingChanged();
  void OnPowerupFlashingChanged();
  void SubscribeSwipes();
  void UnsubscribeSwipes();
  void Die(std::string_view reason);
  void JumpOver(const engine::SceneObject& other);
  void StartPowerup();
  engine::SceneObject* EffectParent() const;

  static inline Player* instance = nullptr;

  Powerup* powerup = nullptr;
  Timer powerupTimer;
  bool invincible = false;
  bool invulnerable = false;
  int scoreMultiplier = 1;
  float pickupRadius = 0.95f;
  int currentStreak = 0;
  bool hasCollectedPickup = false;
  int reportWriter = 0;
  bool swipesSubscribed = false;
};
