/*
 * Finds the boards among its children once in Awake, then shows the one whose object name matches
 * the character's piece count and passes it the character and the mask. The shorter Initialise
 * overloads and ShowAsCompleted only supply a character or a mask and end in the two-argument
 * Initialise, where boards are switched. Awake has to run first, because an empty list leaves no
 * board to pick.
 */
#include "progression/PuzzleBoard.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "progression/CharacterObject.h"
#include "progression/Puzzle.h"

namespace {

std::string_view BoardNameFor(int pieces) {
  switch (pieces) {
    case 2: return PuzzleBoard::ftuBoardName;
    case 4: return PuzzleBoard::smallBoardName;
    case 9: return PuzzleBoard::mediumBoardName;
    case 16: return PuzzleBoard::largeBoardName;
    default: return {};
  }
}

}  // namespace

void PuzzleBoard::Awake() {
  boards.clear();
  GetSceneObject().GetComponentsInChildren(boards, true);
  boardHeight = defaultHeight;
}

void PuzzleBoard::Initialise(CharacterObject& character, Mask mask) {
  activeCharacter = &character;
  for (Puzzle* board : boards) board->GetSceneObject().SetActive(false);
  // A count with no layout keeps the previous active board, shown nowhere.
  const std::string_view name = BoardNameFor(character.PiecesRequired());
  for (Puzzle* board : boards) {
    // Nine pieces give "3x3", so the first board with that object name is shown; the break leaves
    // a second one of the same name hidden.
    if (!name.empty() && board->GetSceneObject().Name() == name) {
      board->GetSceneObject().SetActive(true);
      activeBoard = board;
      break;
    }
  }
  boardHeight = (activeBoard && activeBoard->GetSceneObject().Name() == ftuBoardName) ? FTUHeight : defaultHeight;
  SetPieces(mask);
}

void PuzzleBoard::Initialise(CharacterObject& character) { Initialise(character, character.CurrentPiecesMask()); }

void PuzzleBoard::Initialise() {
  if (activeCharacter) Initialise(*activeCharacter);
}

void PuzzleBoard::ShowAsCompleted(CharacterObject& character) {
  Initialise(character, character.CompletePiecesMask());
}

void PuzzleBoard::SetPieces(Mask mask) {
  if (activeBoard && activeCharacter) activeBoard->Initialise(*activeCharacter, mask);
}

engine::Transform* PuzzleBoard::GetPuzzlePieceTransform(int piece) const {
  return activeBoard ? activeBoard->GetPuzzlePieceTransform(piece) : nullptr;
}
