#pragma once
// A data directory as a returning player leaves it: the terms of use accepted and the
// notification prompt answered, so the launch goes from the splash straight to the menu.
#include <filesystem>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "screens/splash/SplashScreenSettings.h"
#include "screens/splash/TOS.h"
#include "services/notifications/BWNotificationManager.h"

namespace testsupport {

inline void MakeReturningPlayer(const std::string& dataDir, bool notificationsOn = true) {
  std::filesystem::create_directories(dataDir);
  engine::PreferenceStore prefs(dataDir + "/prefs.db");
  prefs.SetInt(TOS::ConsentKey, 1);
  prefs.SetInt(SplashScreenSettings::PromptDisplayedKey, 1);
  prefs.SetInt(Brindlewick::BWNotificationManager::OptInKey, notificationsOn ? 1 : 0);
  prefs.CommitFrame();
  prefs.WaitForWrites();
}

}  // namespace testsupport
