#pragma once
// ChargeEnemy: stands until it sees the player straight along an open road, then
// charges that way until the road ends, and waits chargeCooldown seconds before it
// looks again. It makes no decisions at centres while alive.
#include "play/enemies/Enemy.h"

class ChargeEnemy : public Enemy {
 public:
  /// Longest stretch of road it looks along, cells.
  static constexpr int SightCells = 256;

  float chargeCooldown = 0.5f;

  EnemyType Kind() const override { return EnemyType::ChargeEnemy; }
  /// The speed and the charge cooldown.
  void ApplyTuning(const EnemyTuning& tuning) override {
    Enemy::ApplyTuning(tuning);
    chargeCooldown = tuning.chargeCooldown;
  }
  /// Enemy spawn steps; stands with no cooldown.
  void OnSpawn() override;
  /// Looks for the player while standing, counts the cooldown, then the Enemy step.
  void Update() override;
  /// Only a dead charger decides (it flees like the others).
  void OnCentered() override;
  /// The charge ended at the end of the road: the cooldown starts.
  void OnHitWall() override;

  /// The direction in which the player is in sight from here along the road; zero when none.
  ::Point LineOfSight() const;
  float ChargeCooldownTimer() const { return chargeCooldownTimer; }

 private:
  float chargeCooldownTimer = 0.0f;
};
