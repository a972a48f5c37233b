#pragma once
// Autopilot: a bot that plays the game (--autopilot). It steers the player's car only
// through the arrow keys, as a player would, choosing each turn with the planner; it
// presses Play on the main menu (the confirm key, Return) at the start; after every
// crash it plays the post-game screen with taps (AutopilotMenus: the free gift, then the
// garage button and a gacha draw when one is affordable, else Play); should the pause screen come up (the window lost
// focus), it ends the run there with the back key.
//
// It runs in the input phase of each frame, after devices and scripts, so the keys it
// presses are read by the car in the same frame.
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "play/autopilot/AutopilotMenus.h"
#include "play/autopilot/AutopilotPlanner.h"

class Game;
class Player;
namespace engine {
class Engine;
}  // namespace engine

class Autopilot {
 public:
  /// Frames the bot waits on the menu or the post-game screen before pressing Play.
  static constexpr int MenuWait = 45;
  /// Before the run world exists (the splash's terms and prompt): Return every this many frames.
  static constexpr int ConfirmEvery = 20;
  static constexpr int PostGameWait = 60;
  /// How far ahead (rows) the bot aims.
  static constexpr int GoalRowsAhead = 40;

  /// Adds the bot to `engine`'s input phase; it lives as long as the engine.
  static Autopilot& Install(engine::Engine& engine);

  /// One frame: restarts when a run is over, else steers.
  void Frame();

 private:
  void Steer(Game& game, Player& player);
  void Press(::Point direction);
  void PressKey(engine::KeyCode key);
  void ReleaseKeys();
  void Watch(Game& game);
  void OnPlayerDie() { crashed = true; }
  void OnGameEnd() { ended = true; }

  AutopilotPlanner planner;
  AutopilotMenus menus;
  engine::Handle<Game> watched;
  bool crashed = false;
  bool ended = false;
  int waitFrames = 0;
  int confirmFrames = 0;
  int startRequestedFrames = -1;
  ::Point lastPoint;
  bool turnedRound = false;
  bool trace = false;
  int traceFrame = 0;
  int traceEvery = 30;
  bool keyHeld = false;
  int heldKey = 0;
};
