#pragma once
// The door transition's layout: two doors that meet in the middle of the screen.
namespace engine {
class SceneObject;
}

/// Builds the door transition under the interface root `ui`.
void BuildTransitionPanel(engine::SceneObject& ui);
