#pragma once
// PlayButton: the way into a run until the main menu and post-game screens exist. It
// shows over the garage and after a run has ended, and starts a run when clicked or
// when Return or Space is pressed; during a run it stays out of the way.
#include "engine/core/Component.h"

class BetterButton;

class PlayButton : public engine::Component {
 public:
  BetterButton* button = nullptr;

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  /// Starts a run: from the menu state the menu's Play, after a run the restart.
  void Press();

 private:
  void OnGameEnd() { runEnded = true; }
  void OnGameStart() {
    runEnded = false;
    pressed = false;
  }
  bool subscribed = false;
  bool runEnded = false;
  bool pressed = false;  // a run is on its way (the doors take a moment)
};
