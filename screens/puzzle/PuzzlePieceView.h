#pragma once
// PuzzlePieceView: draws one slot of a puzzle board on the puzzle screen. An owned
// piece shows its part of the car's portrait (the board's grid cut over the picture;
// the car's paint colour while no portrait exists, as in headless runs); a missing
// piece shows as an outlined empty slot.
#include "engine/core/Component.h"

class PuzzleBoard;
class PuzzlePieceMode;
namespace engine {
class Image;
}

class PuzzlePieceView : public engine::Component {
 public:
  // ---- scene settings ----
  PuzzleBoard* board = nullptr;
  PuzzlePieceMode* slot = nullptr;
  engine::Image* picture = nullptr;
  int index = 0;
  int columns = 2;
  int rows = 2;

  void Update() override;
};
