#pragma once
// The post-game screen's layout: the coin counter, the score row, the free-gift and
// garage cells and Play, over the crashed run.
namespace engine {
class SceneObject;
}

/// Builds the post-game panel (inactive) under the interface root `ui`.
void BuildPostGamePanel(engine::SceneObject& ui);
