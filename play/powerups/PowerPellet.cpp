#include "play/powerups/PowerPellet.h"

#include "play/enemies/Enemy.h"
#include "play/visuals/MaterialSwapper.h"

void PowerPellet::OnCountingChangedForEnemy(Enemy& enemy, bool counting) {
  Powerup::OnCountingChangedForEnemy(enemy, counting);
  MaterialSwapper* swapper = enemy.Swapper();
  if (!swapper) return;
  if (counting && blueMaterial) swapper->ReplaceAll(blueMaterial);
  else swapper->ResetAll();
}

void PowerPellet::OnFlashingChangedForEnemy(Enemy& enemy, bool flashing) {
  Powerup::OnFlashingChangedForEnemy(enemy, flashing);
  MaterialSwapper* swapper = enemy.Swapper();
  const auto& material = flashing ? whiteMaterial : blueMaterial;
  if (swapper && material) swapper->ReplaceAll(material);
}
