#pragma once
// The puzzle view's layout: a strip of boards over the garage, one per car.
namespace engine {
class SceneObject;
}

/// Builds the puzzle panel (inactive) under the interface root `ui`.
void BuildPuzzlePanel(engine::SceneObject& ui);
/// Builds one puzzle board card on `item`: the card, the glow and the four layouts, with
/// the PuzzleBoard on its child "Board" (the gacha screen shows pieces landing on one).
void BuildPuzzleBoardItem(engine::SceneObject& item);
