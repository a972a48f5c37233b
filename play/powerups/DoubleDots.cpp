#include "play/powerups/DoubleDots.h"

#include "play/Player.h"

void DoubleDots::OnCountingChanged(bool counting) {
  Powerup::OnCountingChanged(counting);
  // Back to 1 at the end, whatever it was before the start.
  if (Player* car = GetPlayer()) car->SetScoreMultiplier(counting ? 2 : 1);
}
