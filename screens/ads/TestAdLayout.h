#pragma once
// The test ad's screen, the last panel of the interface: above every other screen, as an
// ad network would cover the game.
namespace engine {
class SceneObject;
}

/// Builds the screen (hidden until a test ad starts) under the interface's root `ui`.
engine::SceneObject& BuildTestAdPanel(engine::SceneObject& ui);
