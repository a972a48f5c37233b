#pragma once
// StreetSweeper: sweeps the enemies near the player off the street: the first two it reaches
// always, each further one with even chance, at most maxEnemies + 1 per run of the power-up.
#include "play/powerups/Powerup.h"

class StreetSweeper : public Powerup {
 public:
  /// Shown above each swept enemy until it is gone (may be none).
  Poolable* secondaryEnemyAttachment = nullptr;
  int minEnemies = 2;
  int maxEnemies = 5;

  StreetSweeper() { SetKind(PowerupKind::StreetSweeper); }
  /// The flags, then how many enemies it sweeps.
  void ApplyTuning(const PowerupTuning& tuning) override;
  /// Base handling; when the timer stops the count of swept enemies starts again.
  void OnCountingChanged(bool counting) override;
  /// Marks the enemy, the base handling, then sweeps it when in reach and chosen.
  void OnCountingChangedForEnemy(Enemy& enemy, bool counting) override;
  int EnemiesSwept() const { return enemiesSwept; }

 private:
  int enemiesSwept = 0;
};
