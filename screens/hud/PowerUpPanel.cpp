/*
 * Fills the boost screen with the selected car's two boosts each time it is shown. Start connects
 * the close button, while OnShow reads the car, its level and its boosts, so a change of car is
 * picked up at the next showing.
 */
#include "screens/hud/PowerUpPanel.h"

#include "engine/ui/Text.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "screens/framework/BetterButton.h"
#include "screens/kit/UiKit.h"
#include "screens/kit/BoostText.h"
#include "world/boosts/Boost.h"

namespace {

// Leaves the texts as they were when the car has no such boost. Any element may be unset and is
// then skipped.
void Describe(const Boost* boost, engine::Text* icon, engine::Text* name, engine::Text* info) {
  if (!boost) return;
  if (icon) icon->SetText(UiKit::IconTag(boost->UISprite()));
  if (name) name->SetText(boost->BoostName());
  if (info) info->SetText(boost->BoostDescription());
}

}  // namespace

void PowerUpPanel::Start() {
  if (closeButton) closeButton->OnClickHandler().AddListener(this, &Panel::Close);
}

void PowerUpPanel::OnShow() {
  CharacterManager* characters = CharacterManager::Instance();
  CharacterObject* character = characters ? characters->SelectedCharacter() : nullptr;
  // With no manager or no selected car, the panel keeps its earlier texts.
  if (!character) return;
  const int level = character->Level().Value();
  const Boost* active = character->ActiveBoost();
  const Boost* passive = character->PassiveBoost();
  Describe(active, powerUp01Icon, powerUp01Name, powerUp01Info);
  Describe(passive, powerUp02Icon, powerUp02Name, powerUp02Info);
  // The values are set apart from Describe because their units differ: an active value of 12.5
  // reads "12.5s", a passive share of 0.25 reads "25%".
  if (active && powerUp01Bonus) powerUp01Bonus->SetText(BoostText::Seconds(active->CalculateBoostValue(level)));
  if (passive && powerUp02Bonus) powerUp02Bonus->SetText(BoostText::Percent(passive->CalculateBoostValue(level)));
}
