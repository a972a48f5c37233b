/*
 * Adds a forced draw to the garage step: PrepareStep looks the car up by name and hands it to the
 * gacha manager, and CompleteStep lifts that again.
 */
#include "screens/tutorial/FTUBuyGacha.h"

#include "foundation/BWLog.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GachaManager.h"
#include "screens/tutorial/TutorialScreens.h"

CharacterObject* FTUBuyGacha::ForceCharacter() const {
  // The first match wins; a missing manager ends in the same error line as an unknown name.
  if (CharacterManager* characters = CharacterManager::Instance())
    for (CharacterObject* c : characters->Characters())
      if (c->Name() == forceCharacter) return c;
  Brindlewick::BWLog::LogError("Tutorial step " + StepId() + ": no car named \"" + forceCharacter +
                               "\" for the first draw; the draw stays random");
  return nullptr;
}

void FTUBuyGacha::PrepareStep(FTUManager& manager) {
  FTUGoToGarage::PrepareStep(manager);
  // When the launch skipped the menu, FTUManager has just put this panel into its tutorial set-up,
  // which this call replaces.
  if (InGameHUDPanel* hud = TutorialScreens::Hud()) hud->ConfigureForNormal();
  if (GachaManager* gacha = GachaManager::Instance())
    if (CharacterObject* character = ForceCharacter()) gacha->ConfigureForFTU(character);
}

void FTUBuyGacha::CompleteStep(FTUManager& manager) {
  FTUGoToGarage::CompleteStep(manager);
  if (GachaManager* gacha = GachaManager::Instance()) gacha->ConfigureForNormal();
}
