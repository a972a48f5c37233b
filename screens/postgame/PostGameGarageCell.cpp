/*
 * Compares the coin balance with the price of one draw and shows either the ready group or the
 * coins still missing. Init subscribes to the balance; opening the cell and a balance change on
 * screen both end in CalculateGarageStatus, the first switching groups at once, the second with
 * animation. A press on the garage button restarts the game state and then opens the gacha panel.
 */
#include "screens/postgame/PostGameGarageCell.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "progression/PlayerManager.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/PanelManager.h"
#include "screens/gacha/GachaPurchasePanel.h"
#include "screens/kit/UiKit.h"
#include "world/Game.h"

PostGameGarageCell::~PostGameGarageCell() {
  // The balance holds a pointer to this cell, so it must be taken off before the cell goes, but
  // only if Init added it.
  if (observingCoins)
    if (PlayerManager* player = PlayerManager::Instance())
      player->PlayerCoins().RemoveObserver(this, &PostGameGarageCell::CoinAmountChanged);
}

void PostGameGarageCell::Init() {
  if (PlayerManager* player = PlayerManager::Instance()) {
    player->PlayerCoins().AddObserver(this, &PostGameGarageCell::CoinAmountChanged);
    observingCoins = true;
  }
  if (garageButton) garageButton->OnClickHandler().AddListener(this, &PostGameGarageCell::GarageButtonPressed);
}

void PostGameGarageCell::PrepareCell() { CalculateGarageStatus(true); }

void PostGameGarageCell::CoinAmountChanged() {
  // Coins change during runs too; the cell follows them only while it is on screen,
  // and PrepareCell catches up when it opens.
  if (GetSceneObject().ActiveInHierarchy()) CalculateGarageStatus(false);
}

void PostGameGarageCell::CalculateGarageStatus(bool firstCheck) {
  PlayerManager* player = PlayerManager::Instance();
  const int coins = player ? player->PlayerCoins().Value() : 0;
  // A balance equal to the price already counts as ready. One that is 40 short shows "40 to go!"
  // and the coin icon.
  if (coins >= PlayerManager::GachaCoinRequirement) {
    SelectContentGroup(Ready, firstCheck);
    if (garageButton) garageButton->SetPulsing(true);
    return;
  }
  if (coinsRequiredText)
    coinsRequiredText->SetText(std::to_string(PlayerManager::GachaCoinRequirement - coins) + " to go! " +
                               UiKit::IconTag("Coin"));
  SelectContentGroup(NeedCoins, firstCheck);
}

void PostGameGarageCell::ForceHighlightGarageButton(bool highlight) {
  engine::Log::Info(highlight ? "FORCE HIGHLIGHT GARAGE: True" : "FORCE HIGHLIGHT GARAGE: False");
  if (garageButton) garageButton->SetPulsing(highlight);
}

void PostGameGarageCell::GarageButtonPressed() {
  Game* game = Game::Instance();
  if (!game) return;
  game->OnTutorialTrigger.Invoke(FTUTriggers::GarageButtonPressed);
  // The restart comes before the panel, so the gacha screen opens over the menu state.
  game->RestartGame();
  if (PanelManager* panels = PanelManager::Instance()) panels->ShowPanel<GachaPurchasePanel>();
}
