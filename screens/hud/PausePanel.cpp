/*
 * Attaches the two pause buttons; ending a run hides the screen first, then restarts the game if
 * there is one.
 */
#include "screens/hud/PausePanel.h"

#include "screens/framework/BetterButton.h"
#include "world/Game.h"

void PausePanel::Start() {
  if (endGameButton) endGameButton->OnClickHandler().AddListener(this, &PausePanel::EndGamePressed);
  if (resumeButton) resumeButton->OnClickHandler().AddListener(this, &PausePanel::ResumePressed);
}

void PausePanel::EndGamePressed() {
  Hide(true);
  if (Game* game = Game::Instance()) game->RestartGame();
}
