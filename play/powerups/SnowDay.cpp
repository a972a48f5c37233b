#include "play/powerups/SnowDay.h"

#include "play/powerups/PowerupTuningAsset.h"

void SnowDay::OnCountingChangedForEnemy(Enemy& enemy, bool counting) {
  yOffset = yOff;
  Powerup::OnCountingChangedForEnemy(enemy, counting);
}

void SnowDay::ApplyTuning(const PowerupTuning& tuning) {
  Powerup::ApplyTuning(tuning);
  yOff = tuning.yOffset;
  yOffset = 0.0f;  // the enemies' decorations take yOff as they are put on
}
