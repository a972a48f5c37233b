#pragma once
// FTUClaimFirstGift: the first post-game screen pays a fixed gift and offers no Play
// button until the gift is claimed.
#include "screens/tutorial/FTUStep.h"

class FTUClaimFirstGift : public FTUStep {
 public:
  using FTUStep::FTUStep;
  /// The post-game screen: the next gift pays the tutorial's amount, Play hidden.
  void PrepareStep(FTUManager& manager) override;
  /// The post-game screen as normal.
  void CompleteStep(FTUManager& manager) override;
};
