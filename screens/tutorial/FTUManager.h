#pragma once
// FTUManager: the first-time tutorial. The steps play in order; exactly one is current.
// It prepares the screens when it begins, waits for its trigger, saves itself as done,
// restores the screens and hands over to the next step not yet done. Steps done in an
// earlier session are skipped, so a tutorial cut short resumes where it stopped.
//
// Triggers arrive from the session's OnTutorialTrigger, which the reporters below the
// tutorial raise; one that does not complete the current step is dropped, not kept.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "foundation/ObservablePrefBool.h"
#include "foundation/ObservablePrefDictionary.h"
#include "foundation/Singleton.h"
#include "screens/tutorial/FTUStep.h"
#include "world/FTUTriggers.h"

class Game;

class FTUManager : public Singleton<FTUManager> {
 public:
  using FTUTriggers = ::FTUTriggers;
  /// The tutorial's id in analytics.
  static constexpr std::string_view TutorialId = "FTU";
  /// A step's completion flag is saved under this prefix + its id.
  static constexpr std::string_view CompletedStepKeyPrefix = "FTU_CompletedStep_";

  FTUManager();
  ~FTUManager() override;

  /// The steps in order (read from the tutorial's asset when the manager registers).
  const std::vector<std::unique_ptr<FTUStep>>& Steps() const { return ftuSteps; }

  /// The first step, in order, not yet completed; null when the tutorial is over.
  FTUStep* GetCurrentStep();
  /// The step being played (null before the start and once the tutorial is over).
  FTUStep* CurrentStep() const { return currentStep; }
  bool IsStepCompleted(const FTUStep& step);
  /// Whether every step is done.
  bool IsComplete() { return GetCurrentStep() == nullptr; }

  /// Makes the next uncompleted step current and prepares it (on the launch's first
  /// step, skips the menu into a run when the step asks for it).
  void BeginNextStep();
  /// Completes the current step when `trigger` is its trigger; drops anything else.
  void FTUTriggerOccured(FTUTriggers trigger);
  /// Saves `step` as done, reports it, lets it restore the screens, then begins the next.
  /// Only the current step completes; any other is ignored with a warning.
  void CompleteStep(FTUStep& step);
  /// Starts a run at once from the menu state built at start-up, without the menu, on
  /// the tutorial's heads-up display.
  void SkipMenuAndStart();

  void Start() override;

 protected:
  void Initialize() override;
  void Deinitialize() override;

 private:
  void OnTutorialTrigger(FTUTriggers trigger) { FTUTriggerOccured(trigger); }
  int IndexOf(const FTUStep& step) const;

  ObservablePrefDictionary<ObservablePrefBool, bool> completedSteps{std::string(CompletedStepKeyPrefix), false};
  std::vector<std::unique_ptr<FTUStep>> ftuSteps;
  FTUStep* currentStep = nullptr;
  static constexpr std::string_view CompletedAtFrameKey = "tutorial.completedAtFrame.";
  /// The report key of the step being completed, composed in room made with the steps.
  std::string reportKey;
  bool firstStepAfterLaunch = true;
  engine::Handle<Game> game;
};
