#pragma once
// InGameHUDPanel: the heads-up display of a run: the score and the player's coins, as
// labels bound to the game's observables (they follow every change on their own).
#include "screens/framework/Panel.h"

class ObserverText;

class InGameHUDPanel : public Panel {
 public:
  ObserverText* scoreText = nullptr;
  ObserverText* coinText = nullptr;

  /// Binds the labels to the score and the coins once both owners exist.
  void BindReadouts();
  bool IsBound() const { return scoreBound && coinsBound; }

  /// The back key during a run must not close the display the steering depends on;
  /// it does nothing here (pausing belongs to the pause screen).
  void OnBackButtonPressed() override {}

  void Start() override { BindReadouts(); }
  void OnShow() override { BindReadouts(); }

 private:
  bool scoreBound = false;
  bool coinsBound = false;
};
