#pragma once
// Magnet: the player collects pickups from farther away while it runs.
#include "play/powerups/Powerup.h"

class Magnet : public Powerup {
 public:
  /// The pickup radius while running, cells.
  float radius = 2.5f;

  Magnet() { SetKind(PowerupKind::Magnet); }
  /// The flags, then the radius.
  void ApplyTuning(const PowerupTuning& tuning) override;
  /// Base handling, then the radius becomes `radius`; at the end the previous one comes back.
  void OnCountingChanged(bool counting) override;
  float PreviousRadius() const { return previousRadius; }

 private:
  float previousRadius = 0.0f;
};
