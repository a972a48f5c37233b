#pragma once
// PuzzlePieceView: draws one slot of a puzzle board on the puzzle screen. An owned
// piece shows its part of the car's portrait (the board's grid cut over the picture;
// the car's paint colour while no portrait exists, as in headless runs); a missing
// piece shows as an outlined empty slot.
#include "engine/core/Component.h"

class CharacterObject;
class PuzzleBoard;
class PuzzlePieceMode;
namespace engine {
class Image;
}

class PuzzlePieceView : public engine::Component {
 public:
  /// The width of every board layout and the gap between its slots, in canvas units.
  static constexpr float BoardWidth = 600.0f;
  static constexpr float SlotGap = 8.0f;

  /// The grid a puzzle of `pieces` pieces is cut into (2: 2x1, 9: 3x3, 16: 4x4, else 2x2).
  static void GridFor(int pieces, int& columns, int& rows);
  /// Shows piece `index` of `character`'s portrait cut into `columns` x `rows` on
  /// `picture` (the car's paint colour while no portrait exists).
  static void ShowPortraitPart(engine::Image& picture, const CharacterObject& character, int index, int columns,
                               int rows);

  // ---- scene settings ----
  PuzzleBoard* board = nullptr;
  PuzzlePieceMode* slot = nullptr;
  engine::Image* picture = nullptr;
  int index = 0;
  int columns = 2;
  int rows = 2;

  /// Gives the picture a sprite of its own, changed in place by every cell it shows.
  void Awake() override;
  void Update() override;
};
