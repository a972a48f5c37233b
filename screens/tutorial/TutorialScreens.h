#pragma once
// The screens the tutorial's steps set up, found in the panel manager; a missing one
// is logged and the step goes on without it.
#include "screens/hud/InGameHUDPanel.h"
#include "screens/postgame/PostGamePanel.h"

class TutorialScreens {
 public:
  static PostGamePanel* PostGame();
  static InGameHUDPanel* Hud();
};
