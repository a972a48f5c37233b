#pragma once
// The test ad's screen: a canvas of its own above every other screen, as an ad network
// would cover the game.
namespace engine {
class SceneObject;
}

/// Builds the screen (hidden until a test ad starts) under a new root "TestAd".
engine::SceneObject& BuildTestAdScreen();
