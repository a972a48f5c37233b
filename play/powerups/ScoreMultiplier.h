#pragma once
// ScoreMultiplier: pellets score double while it runs (the same rule as DoubleDots).
#include "play/powerups/Powerup.h"

class ScoreMultiplier : public Powerup {
 public:
  /// Base handling, then the player's multiplier is 2 while counting and 1 afterwards.
  void OnCountingChanged(bool counting) override;
};
