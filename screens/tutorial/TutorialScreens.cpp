/*
 * Fetches the panels the tutorial configures from the panel manager. Without the manager or the
 * panel it logs a warning and returns null, so callers must check the result.
 */
#include "screens/tutorial/TutorialScreens.h"

#include "foundation/BWLog.h"
#include "screens/framework/PanelManager.h"

namespace {

template <class T>
T* Find(const char* name) {
  PanelManager* panels = PanelManager::Instance();
  T* panel = panels ? panels->GetPanel<T>() : nullptr;
  if (!panel) Brindlewick::BWLog::LogWarning(std::string("The tutorial found no ") + name + " to set up");
  return panel;
}

}  // namespace

PostGamePanel* TutorialScreens::PostGame() { return Find<PostGamePanel>("post-game screen"); }

InGameHUDPanel* TutorialScreens::Hud() { return Find<InGameHUDPanel>("heads-up display"); }
