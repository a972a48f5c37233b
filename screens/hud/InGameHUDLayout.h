#pragma once
// The heads-up display's layout: the score, the coins and the run's buttons.
namespace engine {
class SceneObject;
}

/// Builds the heads-up display panel under the interface root `ui`.
void BuildInGameHUD(engine::SceneObject& ui);
