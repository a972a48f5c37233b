#pragma once
// The first-time tutorial in the Main scene: its manager, and the hand hint over the
// player's car.
namespace engine {
class SceneObject;
}

/// Adds the tutorial under `ui` (after the panels it configures) and the hand to the world.
void BuildTutorial(engine::SceneObject& ui);
