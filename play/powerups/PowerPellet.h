#pragma once
// PowerPellet: affected enemies turn blue while it runs and blink white and blue while the timer flashes.
#include "play/powerups/Powerup.h"
#include <memory>

namespace engine {
class Material;
}

class PowerPellet : public Powerup {
 public:
  std::shared_ptr<engine::Material> blueMaterial;
  std::shared_ptr<engine::Material> whiteMaterial;

  /// Base handling, then the enemy turns blue, or shows its own materials again.
  void OnCountingChangedForEnemy(Enemy& enemy, bool counting) override;
  /// White while the flash state is on, blue while it is off.
  void OnFlashingChangedForEnemy(Enemy& enemy, bool flashing) override;
};
