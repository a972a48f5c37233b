#include "screens/hud/InGameHUDPanel.h"

#include "progression/PlayerManager.h"
#include "screens/framework/ObserverText.h"
#include "world/Game.h"

void InGameHUDPanel::BindReadouts() {
  if (!scoreBound && scoreText)
    if (Game* game = Game::Instance()) {
      scoreText->SetFormatString(game->Score());
      scoreBound = true;
    }
  if (!coinsBound && coinText)
    if (PlayerManager* player = PlayerManager::Instance()) {
      coinText->SetFormatString(player->PlayerCoins());
      coinsBound = true;
    }
}
