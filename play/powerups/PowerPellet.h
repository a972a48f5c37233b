#pragma once
// PowerPellet: affected enemies turn blue while it runs and blink white and blue while the timer flashes.
// With the colour-blind look on they wear the striped versions, so frightened reads by
// its pattern as well as its colour.
#include "play/powerups/Powerup.h"
#include <memory>

namespace engine {
class Material;
}

class PowerPellet : public Powerup {
 public:
  std::shared_ptr<engine::Material> blueMaterial;
  std::shared_ptr<engine::Material> whiteMaterial;
  std::shared_ptr<engine::Material> blueStripedMaterial;   ///< the colour-blind look's (null: blueMaterial)
  std::shared_ptr<engine::Material> whiteStripedMaterial;  ///< the colour-blind look's (null: whiteMaterial)

  /// Base handling, then the enemy turns blue, or shows its own materials again.
  void OnCountingChangedForEnemy(Enemy& enemy, bool counting) override;
  /// White while the flash state is on, blue while it is off.
  void OnFlashingChangedForEnemy(Enemy& enemy, bool flashing) override;

 private:
  /// The frightened material for the flash state, in the look the player chose.
  const std::shared_ptr<engine::Material>& Frightened(bool flashing) const;
};
