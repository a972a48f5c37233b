#pragma once
// PuzzleBoardFrame: keeps a board's card and glow the height of the layout it shows (the
// tutorial's 2x1 board is half as tall as the others).
#include "engine/core/Component.h"

class PuzzleBoard;
namespace engine {
class RectTransform;
}

class PuzzleBoardFrame : public engine::Component {
 public:
  // ---- scene settings ----
  PuzzleBoard* board = nullptr;
  engine::RectTransform* card = nullptr;
  engine::RectTransform* glow = nullptr;
  float width = 0.0f;
  float margin = 0.0f;

  void Update() override;
};
