#include "play/powerups/SnowDay.h"

void SnowDay::OnCountingChangedForEnemy(Enemy& enemy, bool counting) {
  yOffset = yOff;
  Powerup::OnCountingChangedForEnemy(enemy, counting);
}
