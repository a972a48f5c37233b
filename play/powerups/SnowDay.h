#pragma once
// SnowDay: a snowfall over the enemies; their decorations float at yOff.
#include "play/powerups/Powerup.h"

class SnowDay : public Powerup {
 public:
  /// Height of the enemy decorations.
  float yOff = 2.0f;

  SnowDay() { SetKind(PowerupKind::SnowDay); }
  /// The flags; the decoration height is yOff.
  void ApplyTuning(const PowerupTuning& tuning) override;
  /// Sets the attachment height first, then the base handling.
  void OnCountingChangedForEnemy(Enemy& enemy, bool counting) override;
};
