#pragma once
// The settings screen's layout.
namespace engine {
class SceneObject;
}

/// Builds the settings screen (inactive) under the interface canvas `ui`.
void BuildSettingsPanel(engine::SceneObject& ui);
