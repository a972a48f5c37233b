/*
 * Dresses frightened enemies through their MaterialSwapper, with Frightened choosing the material
 * for both handlers. An enemy without a swapper gets only the base effects.
 */
#include "play/powerups/PowerPellet.h"

#include "play/enemies/Enemy.h"
#include "play/visuals/MaterialSwapper.h"
#include "services/accessibility/AccessibilitySettings.h"

void PowerPellet::OnCountingChangedForEnemy(Enemy& enemy, bool counting) {
  Powerup::OnCountingChangedForEnemy(enemy, counting);
  MaterialSwapper* swapper = enemy.Swapper();
  if (!swapper) return;
  if (counting && Frightened(false)) swapper->ReplaceAll(Frightened(false));
  else swapper->ResetAll();
}

void PowerPellet::OnFlashingChangedForEnemy(Enemy& enemy, bool flashing) {
  Powerup::OnFlashingChangedForEnemy(enemy, flashing);
  MaterialSwapper* swapper = enemy.Swapper();
  const auto& material = Frightened(flashing);
  // With no material set, the enemy keeps the look it has.
  if (swapper && material) swapper->ReplaceAll(material);
}

const std::shared_ptr<engine::Material>& PowerPellet::Frightened(bool flashing) const {
  if (AccessibilitySettings::ColourBlindPalette().Value()) {
    // Both choices are members, so the returned reference stays valid after the call.
    const auto& striped = flashing ? whiteStripedMaterial : blueStripedMaterial;
    if (striped) return striped;
  }
  return flashing ? whiteMaterial : blueMaterial;
}
