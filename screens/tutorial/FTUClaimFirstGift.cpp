/*
 * Keeps the post-game panel in its free-coins set-up for the length of the step; without a panel
 * nothing happens.
 */
#include "screens/tutorial/FTUClaimFirstGift.h"

#include "screens/tutorial/TutorialScreens.h"

void FTUClaimFirstGift::PrepareStep(FTUManager&) {
  if (PostGamePanel* postGame = TutorialScreens::PostGame()) postGame->ConfigureForFreeCoins();
}

void FTUClaimFirstGift::CompleteStep(FTUManager&) {
  if (PostGamePanel* postGame = TutorialScreens::PostGame()) postGame->ConfigureForNormal();
}
