#pragma once
// PausePanel: the pause screen. Game time stands still while it is up. End run (and
// the back key) ends the run and goes back to the menu; Resume closes the screen and
// the run goes on.
#include "screens/framework/Panel.h"

class BetterButton;

class PausePanel : public Panel {
 public:
  // ---- scene settings ----
  BetterButton* endGameButton = nullptr;
  BetterButton* resumeButton = nullptr;

  PausePanel() {
    HideWithAnimation = true;
    PauseTime = true;
  }

  /// Ends the run: the screen hides and the session goes back to the menu state.
  void EndGamePressed();
  /// Closes the screen; the run carries on.
  void ResumePressed() { Close(); }
  void OnBackButtonPressed() override { EndGamePressed(); }

  void Start() override;
};
