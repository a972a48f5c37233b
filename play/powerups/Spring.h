#pragma once
// Spring: the player's car jumps the enemies: its collider reaches forward and the enemies lose
// their tag, so touching one pays a bonus instead of ending the run.
#include "play/powerups/Powerup.h"

class Spring : public Powerup {
 public:
  /// Depth (z size) of the player's collider normally and while running.
  float defaultSize = 0.6f;
  float extendedSize = 2.0f;

  Spring() { SetKind(PowerupKind::Spring); }
  /// The flags, then the collider depths.
  void ApplyTuning(const PowerupTuning& tuning) override;
  /// Base handling, then the player's collider reaches forward, or is back to normal.
  void OnCountingChanged(bool counting) override;
  /// Base handling, then the enemy is "Untagged" while counting and "Enemy" again afterwards.
  void OnCountingChangedForEnemy(Enemy& enemy, bool counting) override;
};
