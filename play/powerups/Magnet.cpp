#include "play/powerups/Magnet.h"

#include "play/Player.h"

void Magnet::OnCountingChanged(bool counting) {
  Powerup::OnCountingChanged(counting);
  Player* car = GetPlayer();
  if (!car) return;
  if (counting) {
    previousRadius = car->PickupRadius();
    car->SetPickupRadius(radius);
  } else {
    car->SetPickupRadius(previousRadius);
  }
}
