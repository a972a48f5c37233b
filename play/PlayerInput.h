#pragma once
// PlayerInput: the player's steering. The keys bound to the four directions (the arrows
// and W, A, S, D unless the player rebinds them) and the swipe manager's swipes become
// the car's queued direction, only while the session takes input (a run was started
// from the menu and no screen covers the heads-up display).
//
// With hold to steer on, a held direction key, or the pointer held still on a side of
// the screen, queues its direction again every frame, so the car keeps turning that way
// at every junction until it is let go. The screen is split from its centre to its
// corners into a top, right, bottom and left part, around a dead zone in the middle; the
// pointer steers once it has been down a moment (AccessibilityTuning) in a stroke that
// did not swipe, so a quick swipe never turns the car towards where the finger started.
#include "world/Point.h"

class Player;

class PlayerInput {
 public:
  explicit PlayerInput(Player& car) : car(car) {}

  /// Listens to the swipe manager's swipes (once; nothing while there is none yet).
  void SubscribeSwipes();
  /// Stops listening to swipes.
  void UnsubscribeSwipes();
  bool SwipesSubscribed() const { return swipesSubscribed; }
  /// The first direction, in the order up, right, down, left, whose key went down this
  /// frame becomes the queued direction; then hold to steer, when on.
  void CheckInput();
  /// The swipe listener: queues `swipeDirection` while input is enabled.
  void CheckSwipe(::Point swipeDirection);
  /// The direction index (0 up .. 3 left) the pointer at (`x`, `y`) (pixels, y down)
  /// steers on a screen of `width` by `height` pixels; -1 in the dead zone (a circle of
  /// `deadZone` times the half width around the centre).
  static int HeldPointerDirection(float x, float y, float width, float height, float deadZone);

 private:
  bool InputEnabled() const;
  void SteerByHold();

  Player& car;
  bool swipesSubscribed = false;
  float pointerHeldFor = 0.0f;
  bool strokeSwiped = false;
};
