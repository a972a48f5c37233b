#include "play/powerups/StreetSweeper.h"

#include "engine/core/Random.h"
#include "play/enemies/Enemy.h"
#include "play/powerups/PowerupTuningAsset.h"

void StreetSweeper::OnCountingChanged(bool counting) {
  Powerup::OnCountingChanged(counting);
  if (!counting) enemiesSwept = 0;
}

void StreetSweeper::OnCountingChangedForEnemy(Enemy& enemy, bool counting) {
  enemy.SetSweep(counting);
  Powerup::OnCountingChangedForEnemy(enemy, counting);
  if (!counting || !enemy.SweepRange()) return;
  // The count is checked before it grows, so one more than maxEnemies can go.
  if (enemiesSwept > maxEnemies) return;
  if (enemiesSwept >= minEnemies && engine::Random::Range(0, 10) < 5) return;
  enemy.AttachSweepEffect(secondaryEnemyAttachment);
  // Dying takes the car off the list, which runs its own end notification right here.
  enemy.Die();
  ++enemiesSwept;
}

void StreetSweeper::ApplyTuning(const PowerupTuning& tuning) {
  Powerup::ApplyTuning(tuning);
  minEnemies = tuning.minEnemies;
  maxEnemies = tuning.maxEnemies;
}
