/*
 * Sets the player's multiplier after the base handling, if a player exists.
 */
#include "play/powerups/ScoreMultiplier.h"

#include "play/Player.h"

void ScoreMultiplier::OnCountingChanged(bool counting) {
  Powerup::OnCountingChanged(counting);
  if (Player* car = GetPlayer()) car->SetScoreMultiplier(counting ? 2 : 1);
}
