/*
 * Holds the post-game panel in its forced-garage set-up between PrepareStep and CompleteStep;
 * FTUBuyGacha extends both calls.
 */
#include "screens/tutorial/FTUGoToGarage.h"

#include "screens/tutorial/TutorialScreens.h"

void FTUGoToGarage::PrepareStep(FTUManager&) {
  if (PostGamePanel* postGame = TutorialScreens::PostGame()) postGame->ConfigureForForcedGarage();
}

void FTUGoToGarage::CompleteStep(FTUManager&) {
  if (PostGamePanel* postGame = TutorialScreens::PostGame()) postGame->ConfigureForNormal();
}
