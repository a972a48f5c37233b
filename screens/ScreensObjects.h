#pragma once
// The interface of the Main scene: the canvas with the panel manager, the heads-up
// display, the main menu with its puzzle view and boost information, the message box,
// the door transition and the touch blocker, and how they answer the session's events.
namespace engine {
class SceneObject;
}
class Game;

/// Builds the interface under a new root "UI" and connects it to the session, if any.
engine::SceneObject& BuildScreens();
/// The panels answer `game`'s events: the door transition, the panel reset, the menu
/// state and whether a screen covers the heads-up display.
void ConnectScreensToSession(Game& game);
