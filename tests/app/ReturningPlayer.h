#pragma once
// A data directory as a returning player leaves it: the terms of use accepted, the
// notification prompt answered and the tutorial done, so the launch goes from the
// splash straight to the menu.
#include <filesystem>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "screens/splash/SplashScreenSettings.h"
#include "screens/splash/TOS.h"
#include "screens/tutorial/FTUManager.h"
#include "screens/tutorial/FTUStepsLoader.h"
#include "services/notifications/BWNotificationManager.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

inline void MakeReturningPlayer(const std::string& dataDir, bool notificationsOn = true) {
  std::filesystem::create_directories(dataDir);
  engine::PreferenceStore prefs(dataDir + "/prefs.db");
  prefs.SetInt(TOS::ConsentKey, 1);
  prefs.SetInt(SplashScreenSettings::PromptDisplayedKey, 1);
  prefs.SetInt(Brindlewick::BWNotificationManager::OptInKey, notificationsOn ? 1 : 0);
  for (const auto& step : FTUStepsLoader::Load(AssetsDir() + "/Tutorial/FTUSteps.json"))
    prefs.SetInt(std::string(FTUManager::CompletedStepKeyPrefix) + step->StepId(), 1);
  prefs.CommitFrame();
  prefs.WaitForWrites();
}

}  // namespace testsupport
