#pragma once
// PuzzleBoard: shows a character's puzzle on the gacha and puzzle screens by picking
// the board layout that fits its piece count and hiding the others.
#include <vector>

#include "engine/core/Component.h"
#include "world/Mask.h"

class CharacterObject;
class Puzzle;

namespace engine {
class Transform;
}

class PuzzleBoard : public engine::Component {
 public:
  static constexpr const char* smallBoardName = "2x2";
  static constexpr const char* mediumBoardName = "3x3";
  static constexpr const char* largeBoardName = "4x4";
  static constexpr const char* ftuBoardName = "2x1";

  // ---- scene settings ----
  float defaultHeight = 560.0f;
  float FTUHeight = 300.0f;
  bool hasGlowImage = false;

  /// Shows `character`'s board with the pieces in `mask`.
  void Initialise(CharacterObject& character, Mask mask);
  /// Shows `character`'s board with the pieces it owns.
  void Initialise(CharacterObject& character);
  /// Shows the board of the current character again.
  void Initialise();
  /// Shows `character`'s board complete.
  void ShowAsCompleted(CharacterObject& character);
  /// The slot of `piece` on the active board, or null with no active board.
  engine::Transform* GetPuzzlePieceTransform(int piece) const;

  CharacterObject* ActiveCharacter() const { return activeCharacter; }
  Puzzle* ActiveBoard() const { return activeBoard; }
  /// The height the board's rectangle takes (and the glow's, when there is one).
  float BoardHeight() const { return boardHeight; }
  const std::vector<Puzzle*>& Boards() const { return boards; }

  void Awake() override;

 private:
  void SetPieces(Mask mask);

  std::vector<Puzzle*> boards;
  CharacterObject* activeCharacter = nullptr;
  Puzzle* activeBoard = nullptr;
  float boardHeight = 560.0f;
};
