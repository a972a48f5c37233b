/*
 * Walks the player through the loaded tutorial steps in list order, one at a time. Initialize has
 * to run before Start, since it loads the steps, reads their saved flags and keeps the session.
 * Start begins the first unfinished step; CompleteStep saves its flag, reports it, undoes its
 * set-up and begins the next. BeginNextStep and CompleteStep can nest, because a step may complete
 * inside its own PrepareStep, so shared state is updated before those calls.
 */
#include "screens/tutorial/FTUManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Report.h"
#include "engine/core/Time.h"
#include "foundation/BWLog.h"
#include "screens/framework/PanelManager.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/tutorial/FTUStepsLoader.h"
#include "screens/tutorial/TutorialScreens.h"
#include "services/analytics/ZippityAnalytics.h"
#include "world/Game.h"

FTUManager::FTUManager() = default;
FTUManager::~FTUManager() = default;

void FTUManager::Initialize() {
  ftuSteps = FTUStepsLoader::Load(FTUStepsLoader::DefaultFile());
  // Each step's saved flag is read now: made when a step is first asked about, the flags
  // would take memory in the middle of play (a claim, a draw).
  for (const auto& step : ftuSteps)
    if (step) IsStepCompleted(*step);
  if (Game* session = Game::Instance()) {
    game = engine::Handle<Game>(session);
    session->OnTutorialTrigger.AddListener(this, &FTUManager::OnTutorialTrigger);
  }
  // The run report lists the frame each step completed on (absent: not this session).
  engine::Report::Add("tutorial.stepsCompleted", 0);
  std::size_t longestId = 0;
  for (const auto& step : ftuSteps)
    if (step) longestId = std::max(longestId, step->StepId().size());
  // Room for the prefix and the longest id, so CompleteStep can build its key without allocating
  // during play.
  reportKey.reserve(CompletedAtFrameKey.size() + longestId);
}

void FTUManager::Deinitialize() {
  if (Game* session = game.Get()) session->OnTutorialTrigger.RemoveListener(this, &FTUManager::OnTutorialTrigger);
}

void FTUManager::Start() { BeginNextStep(); }

// ---------------------------------------------------------------------------------
// Steps
// ---------------------------------------------------------------------------------

bool FTUManager::IsStepCompleted(const FTUStep& step) { return completedSteps[step.StepId()].Value(); }

FTUStep* FTUManager::GetCurrentStep() {
  // Saved flags alone decide: with steps A, B, C and A and C done, this gives B, and null once B
  // is done too.
  for (const auto& step : ftuSteps)
    if (!IsStepCompleted(*step)) return step.get();
  return nullptr;
}

int FTUManager::IndexOf(const FTUStep& step) const {
  auto it = std::find_if(ftuSteps.begin(), ftuSteps.end(), [&](const auto& s) { return s.get() == &step; });
  return it == ftuSteps.end() ? -1 : static_cast<int>(it - ftuSteps.begin());
}

void FTUManager::BeginNextStep() {
  currentStep = GetCurrentStep();
  if (!currentStep) return;  // the tutorial is over
  if (firstStepAfterLaunch) {
    // Cleared even if this step does not skip the menu, so only the first step begun after launch
    // can start a run. It is cleared before PrepareStep, which may re-enter this method.
    firstStepAfterLaunch = false;
    if (currentStep->SkipMenuOnLaunch()) SkipMenuAndStart();
  }
  Brindlewick::BWLog::LogFormat("FTU Prepare Step: {0}", currentStep->StepId());
  currentStep->PrepareStep(*this);
}

void FTUManager::FTUTriggerOccured(FTUTriggers trigger) {
  if (currentStep && currentStep->CanReceiveTrigger(trigger)) CompleteStep(*currentStep);
}

void FTUManager::CompleteStep(FTUStep& step) {
  if (&step != currentStep) {
    // A step completes once, while it is the one being played.
    Brindlewick::BWLog::LogWarning("Tutorial step " + step.StepId() + " is not the current step; not completed");
    return;
  }
  // Must precede BeginNextStep, which would otherwise find this same step unfinished and begin it
  // again.
  completedSteps[step.StepId()].SetValue(true);
  const int index = IndexOf(step);
  // Positions are reported from 1: index 2 in a list of five goes out as 3 of 5.
  ZippityAnalytics::TutorialStepCompleted(TutorialId, step.StepId(), index + 1, static_cast<int>(ftuSteps.size()));
  engine::Report::Add("tutorial.stepsCompleted");
  reportKey.assign(CompletedAtFrameKey);
  reportKey += step.StepId();
  engine::Report::SetInt(reportKey, engine::Time::FrameCount());
  // The old step is undone before the next one is prepared. Several steps configure the same
  // post-game panel, and the other order would let ConfigureForNormal wipe the new step's set-up.
  step.CompleteStep(*this);
  BeginNextStep();
}

void FTUManager::SkipMenuAndStart() {
  Game* session = game.Get();
  // Null when Initialize found no session; the caller still goes on to prepare the step.
  if (!session) {
    Brindlewick::BWLog::LogError("The tutorial cannot start a run: there is no game session");
    return;
  }
  session->StartGame();
  PanelManager* panels = PanelManager::Instance();
  if (MainMenuPanel* menu = panels ? panels->GetPanel<MainMenuPanel>() : nullptr) menu->Hide(true);
  if (InGameHUDPanel* hud = TutorialScreens::Hud()) {
    // Configured before Show, so the panel comes up in its tutorial form; the step's own
    // PrepareStep runs later and may change it.
    hud->ConfigureForFTU();
    hud->Show();
  }
}
