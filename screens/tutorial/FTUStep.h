#pragma once
// FTUStep: one step of the first-time tutorial. A step prepares the screens when it
// begins, waits for the one trigger that completes it, and restores the screens when
// it completes. The kinds below override the two hooks; a plain FTUStep only waits.
#include <string>

#include "world/FTUTriggers.h"

class FTUManager;

class FTUStep {
 public:
  FTUStep(std::string stepId, FTUTriggers ftuTrigger, bool skipMenuOnLaunch)
      : stepId(std::move(stepId)), ftuTrigger(ftuTrigger), skipMenuOnLaunch(skipMenuOnLaunch) {}
  virtual ~FTUStep() = default;
  FTUStep(const FTUStep&) = delete;
  FTUStep& operator=(const FTUStep&) = delete;

  /// The step began: set the screens up for it (nothing in the base).
  virtual void PrepareStep(FTUManager& /*manager*/) {}
  /// The step completed: undo what PrepareStep changed (nothing in the base).
  virtual void CompleteStep(FTUManager& /*manager*/) {}

  /// Unique among the steps: names the saved completion flag and the analytics step.
  const std::string& StepId() const { return stepId; }
  FTUTriggers Trigger() const { return ftuTrigger; }
  /// When this is the first step reached after a launch, the menu is skipped and a run starts.
  bool SkipMenuOnLaunch() const { return skipMenuOnLaunch; }
  /// The trigger completes this step.
  bool CanReceiveTrigger(FTUTriggers trigger) const { return trigger == ftuTrigger; }

 private:
  std::string stepId;
  FTUTriggers ftuTrigger;
  bool skipMenuOnLaunch;
};
