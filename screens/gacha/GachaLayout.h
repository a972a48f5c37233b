#pragma once
// The gacha screen's layout: the coin counter and back button on top, the board the
// pieces land on, the prize machine whose doors open on the two face-down pieces, and
// the buy button.
namespace engine {
class SceneObject;
}

/// Builds the gacha panel (inactive) under the interface root `ui`.
void BuildGachaPanel(engine::SceneObject& ui);
