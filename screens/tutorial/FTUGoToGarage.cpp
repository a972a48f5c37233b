#include "screens/tutorial/FTUGoToGarage.h"

void FTUGoToGarage::PrepareStep(FTUManager&) {}

void FTUGoToGarage::CompleteStep(FTUManager&) {}
