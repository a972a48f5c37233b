#pragma once
// The pause screen's layout: a card on a dimmed backdrop with Resume and End run.
namespace engine {
class SceneObject;
}

/// Builds the pause panel (inactive) under the interface root `ui`.
void BuildPausePanel(engine::SceneObject& ui);
