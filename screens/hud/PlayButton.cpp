/*
 * Shows a play button when a run can be started, and starts it on a click, Return or Space. Update
 * works out the offer every frame, while Press chooses between a first start and a replay.
 */
#include "screens/hud/PlayButton.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "screens/framework/BetterButton.h"
#include "world/Game.h"

void PlayButton::Start() {
  if (button) button->OnClickHandler().AddListener(this, &PlayButton::Press);
  if (Game* game = Game::Instance()) {
    game->OnGameEnd.AddListener(this, &PlayButton::OnGameEnd);
    game->OnGameStart.AddListener(this, &PlayButton::OnGameStart);
    subscribed = true;
  }
}

void PlayButton::OnDestroy() {
  if (button) button->OnClickHandler().RemoveListener(this, &PlayButton::Press);
  if (Game* game = Game::Instance(); game && subscribed) {
    game->OnGameEnd.RemoveListener(this, &PlayButton::OnGameEnd);
    game->OnGameStart.RemoveListener(this, &PlayButton::OnGameStart);
  }
}

void PlayButton::Update() {
  Game* game = Game::Instance();
  if (!game || !button) return;
  // Offered over the garage (nothing started yet) and once a run has ended.
  const bool offered = !pressed && (runEnded || (!game->IsStarted() && !game->IsInGame()));
  // Touches the button only when its visibility has to change.
  if (button->Hidden() == offered) button->SetHidden(!offered);
  if (offered && (engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::Space)))
    Press();
}

void PlayButton::Press() {
  Game* game = Game::Instance();
  // The pressed flag lets a click and a key press close together start just one run.
  if (!game || pressed) return;
  if (runEnded) {
    game->RestartAndPlay();
  } else if (!game->IsStarted() && !game->IsInGame()) {
    game->MainMenuPlay();
  } else {
    // A run is already going, so the press is dropped and both flags stay as they were.
    return;
  }
  pressed = true;
  runEnded = false;
  if (button) button->SetHidden(true);
}
