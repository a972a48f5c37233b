#include "screens/tutorial/FTUClaimFirstGift.h"

void FTUClaimFirstGift::PrepareStep(FTUManager&) {}

void FTUClaimFirstGift::CompleteStep(FTUManager&) {}
