#pragma once
// A headless Main scene on a fresh profile, as the game starts it: the data directory,
// the preferences and the audio manager, the scenes registered and "Main" loaded. Its
// destructor tears the engine down and puts the process-wide services back.
//
// By default the profile has been through the tutorial, so the scene opens on the main
// menu; a FirstLaunch profile starts as a new install does, straight into the
// tutorial's first run.
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "foundation/BWPlayerPrefs.h"
#include "scenes/GameScenes.h"
#include "screens/tutorial/FTUManager.h"
#include "screens/tutorial/FTUStepsLoader.h"
#include "engine/platform/AnalyticsService.h"
#include "services/analytics/BWAnalytics.h"
#include "services/audio/BWAudioManager.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

/// Saves every step of the shipped tutorial as done.
inline void MarkTutorialDone() {
  for (const auto& step : FTUStepsLoader::Load(AssetsDir() + "/Tutorial/FTUSteps.json"))
    Brindlewick::BWPlayerPrefs::SetBool(std::string(FTUManager::CompletedStepKeyPrefix) + step->StepId(), true);
}

class MainSceneRun {
 public:
  enum class Profile { TutorialDone, FirstLaunch };

  /// `dataDir` (this run's own fresh directory when empty) lets a later run relaunch on
  /// the profile an earlier one left.
  explicit MainSceneRun(unsigned seed = 3, Profile profile = Profile::TutorialDone, const std::string& dataDir = {}) {
    Brindlewick::BWPlayerPrefs::Shutdown();
    engine::Application::UseDataDirectory(dataDir.empty() ? data.Path() : dataDir);
    engine::Resources::SetAssetsDirectory(AssetsDir());
    engineInstance.emplace();
    engineInstance->Time().fixedStep = true;
    engine::Random::InitState(seed);
    Brindlewick::BWPlayerPrefs::Init();
    Brindlewick::BWAudioManager::Init();
    Brindlewick::BWAnalytics::Init();
    if (profile == Profile::TutorialDone) MarkTutorialDone();
    RegisterGameScenes();
    engine::Scenes::Load("Main");
  }
  ~MainSceneRun() {
    engineInstance.reset();
    engine::Input::ReleaseAll();
    Brindlewick::BWPlayerPrefs::Shutdown();
    // A default service writes into this run's data directory: the next run gets its own.
    if (dynamic_cast<engine::FileAnalyticsService*>(&engine::AnalyticsService::Instance()))
      engine::AnalyticsService::Use(nullptr);
  }
  MainSceneRun(const MainSceneRun&) = delete;
  MainSceneRun& operator=(const MainSceneRun&) = delete;

  engine::Engine& Engine() { return *engineInstance; }
  void Step(int frames) { engineInstance->StepFrames(frames); }

  TempDir data;

 private:
  std::optional<engine::Engine> engineInstance;
};

}  // namespace testsupport
