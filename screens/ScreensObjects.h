#pragma once
// The interface of the Main scene: the canvas with the panel manager, the heads-up
// display, the message box, the door transition and the touch blocker, and the
// session's calls into them.
namespace engine {
class SceneObject;
}

/// Builds the interface under a new root "UI" and plugs the screens into the session.
engine::SceneObject& BuildScreens();
/// Points the session's screen calls (door transition, panel reset, HUD) at the panels.
void InstallScreenHooks();
