#pragma once
// FTUGoToGarage: the post-game screen points at the garage button (it pulses, Play is
// hidden) until the player presses it.
#include "screens/tutorial/FTUStep.h"

class FTUGoToGarage : public FTUStep {
 public:
  using FTUStep::FTUStep;
  /// The post-game screen: garage button pulsing, Play hidden.
  void PrepareStep(FTUManager& manager) override;
  /// The post-game screen as normal.
  void CompleteStep(FTUManager& manager) override;
};
