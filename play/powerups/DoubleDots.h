#pragma once
// DoubleDots: pellets score double while it runs.
#include "play/powerups/Powerup.h"

class DoubleDots : public Powerup {
 public:
  DoubleDots() { SetKind(PowerupKind::DoubleDots); }
  /// Base handling, then the player's multiplier is 2 while counting and 1 afterwards.
  void OnCountingChanged(bool counting) override;
};
