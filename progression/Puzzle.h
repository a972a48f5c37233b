#pragma once
// Puzzle: one board layout ("2x2", "3x3", "4x4" or the tutorial's "2x1"); its piece
// slots are its PuzzlePieceMode children in piece order.
#include <vector>

#include "engine/core/Component.h"
#include "world/Mask.h"

class CharacterObject;
class PuzzlePieceMode;

namespace engine {
class Transform;
}

class Puzzle : public engine::Component {
 public:
  /// Locks every slot whose bit is clear in `mask` and puts the character's piece
  /// pictures on the slots. A layout with more slots than the character has pictures is
  /// a content error: the extra slots are logged once and left blank.
  void Initialise(const CharacterObject& character, Mask mask);
  /// The slot of `piece`, or null when the layout has no such slot.
  engine::Transform* GetPuzzlePieceTransform(int piece) const;
  const std::vector<PuzzlePieceMode*>& PuzzlePieces() const { return puzzlePieces; }

  void Awake() override;

 private:
  std::vector<PuzzlePieceMode*> puzzlePieces;
};
