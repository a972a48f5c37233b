/*
 * Widens the player's pickup radius, then restores the saved one.
 */
#include "play/powerups/Magnet.h"

#include "play/Player.h"
#include "play/powerups/PowerupTuningAsset.h"

void Magnet::OnCountingChanged(bool counting) {
  Powerup::OnCountingChanged(counting);
  Player* car = GetPlayer();
  if (!car) return;
  if (counting) {
    // Read before the overwrite; starts and ends must alternate, or the widened radius is saved.
    previousRadius = car->PickupRadius();
    car->SetPickupRadius(radius);
  } else {
    car->SetPickupRadius(previousRadius);
  }
}

void Magnet::ApplyTuning(const PowerupTuning& tuning) {
  Powerup::ApplyTuning(tuning);
  radius = tuning.radius;
}
