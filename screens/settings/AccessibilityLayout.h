#pragma once
// The accessibility page's layout.
namespace engine {
class SceneObject;
}

/// Builds the accessibility page (inactive) under the interface canvas `ui`.
void BuildAccessibilityPanel(engine::SceneObject& ui);
