#pragma once
// Invisibility: the player's car turns see-through while it runs.
#include "play/powerups/Powerup.h"
#include <memory>

namespace engine {
class Material;
}

class Invisibility : public Powerup {
 public:
  /// The see-through material every swappable slot of the player's car shows.
  std::shared_ptr<engine::Material> playerAlpha;

  Invisibility() { SetKind(PowerupKind::Invisibility); }
  /// Base handling, then the car's materials become playerAlpha, or its own again.
  void OnCountingChanged(bool counting) override;
};
