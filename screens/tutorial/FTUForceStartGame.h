#pragma once
// FTUForceStartGame: the first launch goes straight into a run. The step's use is its
// skip-menu flag; it completes the moment it begins.
#include "screens/tutorial/FTUStep.h"

class FTUForceStartGame : public FTUStep {
 public:
  using FTUStep::FTUStep;
  /// Completes itself at once (the next step begins inside this call).
  void PrepareStep(FTUManager& manager) override;
};
