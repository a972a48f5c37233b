/*
 * Turns bound keys, swipes and a held pointer into the direction queued on the car. Swipes arrive
 * through a listener, while CheckInput polls the keys and the pointer. The two paths share
 * strokeSwiped: a swipe sets it, and CheckInput clears it on a new press or while the pointer is
 * up, so a stroke that swiped does not go on to steer by hold.
 */
#include "play/PlayerInput.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "play/Player.h"
#include "play/SwipeManager.h"
#include "services/accessibility/AccessibilitySettings.h"
#include "services/accessibility/AccessibilityTuning.h"
#include "services/accessibility/KeyBindings.h"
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
  // Cleared before the lookup, so the state is right even when the manager has already gone.
  swipesSubscribed = false;
  if (SwipeManager* swipes = SwipeManager::Instance()) swipes->OnSwipe.RemoveListener(this, &PlayerInput::CheckSwipe);
}

void PlayerInput::CheckInput() {
  using engine::Input;
  // The stroke's hold is measured whether or not input is taken, so a finger already
  // down when a screen closes does not steer at once.
  if (Input::PointerDown() || !Input::PointerHeld()) {
    pointerHeldFor = 0.0f;
    strokeSwiped = false;
  } else {
    pointerHeldFor += engine::Time::UnscaledDeltaTime();
  }
  if (!InputEnabled()) return;
  for (int i = 0; i < 4; ++i)
    if (KeyBindings::Down(KeyBindings::Directions[i])) {
      car.QueueDirection(::Point::Direction(i));
      // A fresh press wins the frame. Going on to SteerByHold could replace it with another key
      // that is still held and comes earlier in the order.
      return;
    }
  if (AccessibilitySettings::HoldToSteer().Value()) SteerByHold();
}

void PlayerInput::SteerByHold() {
  using engine::Input;
  for (int i = 0; i < 4; ++i)
    if (KeyBindings::Held(KeyBindings::Directions[i])) {
      car.QueueDirection(::Point::Direction(i));
      return;
    }
  const AccessibilityTuning& tuning = AccessibilityTuning::Get();
  if (!Input::PointerHeld() || strokeSwiped || pointerHeldFor < tuning.holdDelaySeconds) return;
  const engine::Vector2 at = Input::PointerPosition(), screen = Input::ScreenSize();
  const int index = HeldPointerDirection(at.x, at.y, screen.x, screen.y, tuning.holdDeadZone);
  if (index >= 0) car.QueueDirection(::Point::Direction(index));
}

int PlayerInput::HeldPointerDirection(float x, float y, float width, float height, float deadZone) {
  if (width <= 0.0f || height <= 0.0f) return -1;
  // From the centre, in halves of the screen: the diagonals to the corners split it.
  const float nx = (x - width * 0.5f) / (width * 0.5f);
  const float ny = (height * 0.5f - y) / (height * 0.5f);
  const float dx = nx * width * 0.5f, dy = ny * height * 0.5f;  // pixels, y up
  if (std::hypot(dx, dy) < deadZone * width * 0.5f) return -1;
  // Compared in halves of the screen, not pixels. On a 1000 by 2000 screen the point (900, 600)
  // gives nx 0.8 and ny 0.4, so it steers right although it lies 400 pixels off centre both ways.
  // A tie goes to up or down.
  if (std::fabs(ny) >= std::fabs(nx)) return ny > 0.0f ? 0 : 2;
  return nx > 0.0f ? 1 : 3;
}

void PlayerInput::CheckSwipe(::Point swipeDirection) {
  // Marked even while input is off, so a stroke that swiped under a screen does not steer by hold
  // once input returns.
  if (engine::Input::PointerHeld()) strokeSwiped = true;
  if (InputEnabled()) car.QueueDirection(swipeDirection);
}
