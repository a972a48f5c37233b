#pragma once
// The boost information screen's layout: a card with the two boosts of the selected car.
namespace engine {
class SceneObject;
}

/// Builds the boost information panel (inactive) under the interface root `ui`.
void BuildPowerUpPanel(engine::SceneObject& ui);
