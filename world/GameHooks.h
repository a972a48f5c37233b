#pragma once
// GameHooks: the calls the session makes into systems that are written elsewhere (the
// screens, the tutorial, the garage, the cars' models). Each hook is empty until its
// owner plugs itself in, and the session's order of steps stays in place either way;
// with no hook set a call does the least that keeps a run going (the door transition
// closes at once, every panel counts as the heads-up display).
#include <functional>
#include <string_view>

class Poolable;

struct GameHooks {
  // ---- screens ----
  /// Close the door transition, then run `doorsClosed` (default: run it at once).
  std::function<void(std::function<void()> doorsClosed)> showDoorTransition;
  /// Show the heads-up display panel, then the main menu panel (the menu state).
  std::function<void()> showHudAndMainMenu;
  /// Close the puzzle screen (a run starts).
  std::function<void()> closePuzzleScreen;
  /// Close the main menu panel (restart straight into a run).
  std::function<void()> closeMainMenu;
  /// Show the post-game screen (the run ended).
  std::function<void()> showPostGame;
  /// Reset the panel manager's active panels (end of a session reset).
  std::function<void()> resetActivePanels;
  /// Is the heads-up display the active panel (default true: no panels, no blocking).
  std::function<bool()> isHudActivePanel;
  /// The heads-up display's pause handling (application paused or focus lost).
  std::function<void()> pauseHud;

  // ---- tutorial ----
  /// Report a tutorial trigger ("GameComplete" when a run ends).
  std::function<void(std::string_view trigger)> tutorialTrigger;

  // ---- garage ----
  /// Switch the garage camera on or off.
  std::function<void(bool show)> garageShowCamera;
  /// The garage shows the newly selected car.
  std::function<void()> garageSwitchCharacter;

  // ---- cars ----
  /// Give `car` the car model made from `rigTemplate` (the cars' SetRig).
  std::function<void(Poolable& car, Poolable* rigTemplate)> setRig;
  /// Register / unregister an enemy with the player's car.
  std::function<void(Poolable& enemy)> playerAddEnemy;
  std::function<void(Poolable& enemy)> playerRemoveEnemy;

  /// The hooks of the running game.
  static GameHooks& Get();
  /// Back to no hooks (tests).
  static void Reset();
};
