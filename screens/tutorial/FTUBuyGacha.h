#pragma once
// FTUBuyGacha: the first gacha draw. The post-game screen keeps pointing at the garage
// (a relaunch in this step leads the player back to the gacha), runs get their normal
// buttons back, and both pieces of the draw go to one chosen car.
#include <string>

#include "screens/tutorial/FTUGoToGarage.h"

class CharacterObject;

class FTUBuyGacha : public FTUGoToGarage {
 public:
  FTUBuyGacha(std::string stepId, FTUTriggers ftuTrigger, bool skipMenuOnLaunch, std::string forceCharacter)
      : FTUGoToGarage(std::move(stepId), ftuTrigger, skipMenuOnLaunch), forceCharacter(std::move(forceCharacter)) {}

  /// The garage set-up, the heads-up display as normal, and the draw forced onto the car.
  void PrepareStep(FTUManager& manager) override;
  /// The garage set-up undone and draws random again.
  void CompleteStep(FTUManager& manager) override;

  /// The asset name of the car that receives both pieces of the tutorial's draw.
  const std::string& ForceCharacterName() const { return forceCharacter; }
  /// That car in the collection, or null (with an error line) when there is none by that name.
  CharacterObject* ForceCharacter() const;

 private:
  std::string forceCharacter;
};
