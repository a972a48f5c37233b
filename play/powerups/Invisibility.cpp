/*
 * Puts playerAlpha on the player's car while counting; at the end, or with no playerAlpha, the
 * car's own materials return.
 */
#include "play/powerups/Invisibility.h"

#include "play/Player.h"
#include "play/visuals/MaterialSwapper.h"

void Invisibility::OnCountingChanged(bool counting) {
  Powerup::OnCountingChanged(counting);
  Player* car = GetPlayer();
  MaterialSwapper* swapper = car ? car->Swapper() : nullptr;
  if (!swapper) return;
  if (counting && playerAlpha) swapper->ReplaceAll(playerAlpha);
  else swapper->ResetAll();
}
