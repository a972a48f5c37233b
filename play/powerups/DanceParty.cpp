/*
 * Adds a dance to the base enemy effects, switched by `counting`.
 */
#include "play/powerups/DanceParty.h"

#include "play/enemies/Enemy.h"

void DanceParty::OnCountingChangedForEnemy(Enemy& enemy, bool counting) {
  Powerup::OnCountingChangedForEnemy(enemy, counting);
  enemy.StartDancing(counting);
}
