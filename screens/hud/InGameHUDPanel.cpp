/*
 * Connects the run's display to the game: events show or hide the buttons, and the labels follow
 * the score and the coins. Register and BindReadouts may be called repeatedly, since flags record
 * what is already connected, so whichever call first finds the Game or PlayerManager does the
 * work. Every pause request other than the button itself goes through CanPause.
 */
#include "screens/hud/InGameHUDPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/Timer.h"
#include "play/powerups/Powerup.h"
#include "play/powerups/PowerupTimer.h"
#include "progression/PlayerManager.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObserverText.h"
#include "screens/framework/PanelManager.h"
#include "screens/hud/PausePanel.h"
#include "world/Game.h"

void InGameHUDPanel::Awake() {
  Panel::Awake();
  Register();
}

void InGameHUDPanel::Register() {
  Game* game = Game::Instance();
  // Called from both Awake and Start, because the Game may not exist yet at Awake. The flag keeps
  // a second call from adding each listener twice.
  if (registered || !game) return;
  registered = true;
  game->OnGameReset.AddListener(this, &InGameHUDPanel::ShowMainMenuButton);
  game->OnGameStartTrigger.AddListener(this, &InGameHUDPanel::HideMainMenuButton);
  game->OnPlayerDie.AddListener(this, &InGameHUDPanel::HidePauseOnDie);
  game->OnPause.AddListener(this, &InGameHUDPanel::OnGamePaused);
  Powerup::OnTimerActivate.AddListener(this, &InGameHUDPanel::PowerupTimerActivate);
}

void InGameHUDPanel::OnDestroy() {
  if (Game* game = Game::Instance(); game && registered) {
    game->OnGameReset.RemoveListener(this, &InGameHUDPanel::ShowMainMenuButton);
    game->OnGameStartTrigger.RemoveListener(this, &InGameHUDPanel::HideMainMenuButton);
    game->OnPlayerDie.RemoveListener(this, &InGameHUDPanel::HidePauseOnDie);
    game->OnPause.RemoveListener(this, &InGameHUDPanel::OnGamePaused);
  }
  // Powerup's event belongs to the class, not to the Game, so it is released even when the Game is
  // already gone.
  Powerup::OnTimerActivate.RemoveListener(this, &InGameHUDPanel::PowerupTimerActivate);
  Panel::OnDestroy();
}

void InGameHUDPanel::Start() {
  Register();
  BindReadouts();
  if (pauseButton) pauseButton->OnClickHandler().AddListener(this, &InGameHUDPanel::PausePressed);
  if (mainMenuButton) mainMenuButton->OnClickHandler().AddListener(this, &InGameHUDPanel::MainMenuPressed);
}

void InGameHUDPanel::BindReadouts() {
  // Each label has its own flag, so one can be bound while the other still waits for its source.
  if (!scoreBound && scoreText)
    if (Game* game = Game::Instance()) {
      scoreText->SetFormatString(game->Score());
      scoreBound = true;
    }
  if (!coinsBound && coinText)
    if (PlayerManager* player = PlayerManager::Instance()) {
      coinText->SetFormatString(player->PlayerCoins());
      coinsBound = true;
    }
}

void InGameHUDPanel::OnShow() {
  BindReadouts();
  // Undoes HidePauseOnDie, which hid the button when the last run ended in a crash.
  if (pauseButton) pauseButton->SetHidden(false);
}

void InGameHUDPanel::PausePressed() {
  if (PanelManager* panels = PanelManager::Instance()) panels->ShowPanel<PausePanel>();
}

void InGameHUDPanel::MainMenuPressed() {
  if (Game* game = Game::Instance()) game->RestartGame();
}

void InGameHUDPanel::HideMainMenuButton() {
  if (mainMenuButton) mainMenuButton->SetHidden(true);
}

void InGameHUDPanel::ShowMainMenuButton() {
  if (mainMenuButton) mainMenuButton->SetHidden(false);
}

void InGameHUDPanel::HidePauseOnDie() {
  if (pauseButton) pauseButton->SetHidden(true);
}

void InGameHUDPanel::PowerupTimerActivate(Powerup& powerup) {
  // the bar hears the power-ups itself; this keeps its object in step
  if (!powerupTimer) return;
  // A power-up without a timer counts as not counting, so the bar goes off.
  const bool counting = powerup.GetTimer() && powerup.GetTimer()->Counting();
  engine::SceneObject& bar = powerupTimer->GetSceneObject();
  if (bar.ActiveSelf() != counting) bar.SetActive(counting);
}

void InGameHUDPanel::ConfigureForFTU() {
  // Switches the whole object off instead of hiding the button. CanPause requires the pause button
  // to be active, so the back key cannot pause a tutorial run either.
  if (mainMenuButton) mainMenuButton->GetSceneObject().SetActive(false);
  if (pauseButton) pauseButton->GetSceneObject().SetActive(false);
}

void InGameHUDPanel::ConfigureForNormal() {
  if (mainMenuButton) mainMenuButton->GetSceneObject().SetActive(true);
  if (pauseButton) pauseButton->GetSceneObject().SetActive(true);
}

// True only when this panel is presented and on top and its pause button could really be pressed.
// With another panel active, such as the pause screen, a further request does nothing.
bool InGameHUDPanel::CanPause() const {
  PanelManager* panels = PanelManager::Instance();
  return isBeingPresented && pauseButton && pauseButton->GetSceneObject().ActiveInHierarchy() &&
         pauseButton->FullyInteractable() && panels && panels->GetActivePanel() == this;
}

void InGameHUDPanel::OnBackButtonPressed() {
  if (!CanPause()) return;
  // Time stops here at once, before the pause screen is asked to show. CanPause has already made
  // sure that a PanelManager exists to show it.
  engine::Time::SetTimeScale(0.0f);
  PausePressed();
}
