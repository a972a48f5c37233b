#include "play/PlayerInput.h"

#include "engine/core/Input.h"
#include "play/Player.h"
#include "play/SwipeManager.h"
#include "world/Game.h"

bool PlayerInput::InputEnabled() const {
  const Game* game = car.Session();
  return game && game->IsInputEnabled();
}

void PlayerInput::SubscribeSwipes() {
  if (swipesSubscribed) return;
  if (SwipeManager* swipes = SwipeManager::Instance()) {
    swipes->OnSwipe.AddListener(this, &PlayerInput::CheckSwipe);
    swipesSubscribed = true;
  }
}

void PlayerInput::UnsubscribeSwipes() {
  if (!swipesSubscribed) return;
  swipesSubscribed = false;
  if (SwipeManager* swipes = SwipeManager::Instance()) swipes->OnSwipe.RemoveListener(this, &PlayerInput::CheckSwipe);
}

void PlayerInput::CheckInput() {
  if (!InputEnabled()) return;
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::UpArrow)) {
    car.QueueDirection(::Point::up);
  } else if (Input::GetKeyDown(KeyCode::RightArrow)) {
    car.QueueDirection(::Point::right);
  } else if (Input::GetKeyDown(KeyCode::DownArrow)) {
    car.QueueDirection(::Point::down);
  } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
    car.QueueDirection(::Point::left);
  }
}

void PlayerInput::CheckSwipe(::Point swipeDirection) {
  if (InputEnabled()) car.QueueDirection(swipeDirection);
}
