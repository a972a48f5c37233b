#pragma once
// The puzzle view's layout: a strip of boards over the garage, one per car.
namespace engine {
class SceneObject;
}

/// Builds the puzzle panel (inactive) under the interface root `ui`.
void BuildPuzzlePanel(engine::SceneObject& ui);
