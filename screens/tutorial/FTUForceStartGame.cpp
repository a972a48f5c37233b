/*
 * Finishes its step during preparation; BeginNextStep has already made it current, as CompleteStep
 * demands.
 */
#include "screens/tutorial/FTUForceStartGame.h"

#include "screens/tutorial/FTUManager.h"

void FTUForceStartGame::PrepareStep(FTUManager& manager) { manager.CompleteStep(*this); }
