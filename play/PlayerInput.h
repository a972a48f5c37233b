#pragma once
// PlayerInput: the player's steering. The arrow keys and the swipe manager's swipes
// become the car's queued direction, only while the session takes input (a run was
// started from the menu and no screen covers the heads-up display).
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
  /// The first of up, right, down, left pressed this frame becomes the queued direction.
  void CheckInput();
  /// The swipe listener: queues `swipeDirection` while input is enabled.
  void CheckSwipe(::Point swipeDirection);

 private:
  bool InputEnabled() const;

  Player& car;
  bool swipesSubscribed = false;
};
