#pragma once
// InGameHUDPanel: the heads-up display of a run: the score and the player's coins
// (labels bound to the game's observables), the pause and main-menu buttons and the
// power-up bar. The main-menu button shows until the run's first move and again on
// every reset; the pause button shows with the display and goes when the car crashes.
// In tutorial runs both buttons are off (ConfigureForFTU). The back key, or the game
// losing focus, pauses a run whose pause button is there to press.
#include "screens/framework/Panel.h"

class BetterButton;
class ObserverText;
class Powerup;
class PowerupTimer;

class InGameHUDPanel : public Panel {
 public:
  // ---- scene settings ----
  ObserverText* scoreText = nullptr;
  ObserverText* coinText = nullptr;
  PowerupTimer* powerupTimer = nullptr;
  BetterButton* mainMenuButton = nullptr;
  BetterButton* pauseButton = nullptr;

  /// Binds the labels to the score and the coins once both owners exist.
  void BindReadouts();
  bool IsBound() const { return scoreBound && coinsBound; }

  /// The pause button: shows the pause screen.
  void PausePressed();
  /// The main-menu button: back to the menu state.
  void MainMenuPressed();
  void HideMainMenuButton();
  void ShowMainMenuButton();
  void HidePauseOnDie();
  /// A power-up started or stopped counting: the bar follows it.
  void PowerupTimerActivate(Powerup& powerup);
  /// Tutorial runs: no main-menu or pause button.
  void ConfigureForFTU();
  /// Normal runs: both buttons.
  void ConfigureForNormal();
  /// Pauses when the pause button could be pressed now (the back key, focus loss).
  void OnBackButtonPressed() override;

  void Awake() override;
  void Start() override;
  void OnShow() override;
  void OnDestroy() override;

 private:
  void Register();
  void OnGamePaused() { OnBackButtonPressed(); }
  bool CanPause() const;

  bool scoreBound = false;
  bool coinsBound = false;
  bool registered = false;
};
