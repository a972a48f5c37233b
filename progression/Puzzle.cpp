/*
 * Collects a board's piece slots from its child objects, then locks and pictures them for a
 * character. Awake must fill the list before the other methods can find a slot.
 */
#include "progression/Puzzle.h"

#include "engine/core/SceneObject.h"
#include "foundation/BWLog.h"
#include "progression/CharacterObject.h"
#include "progression/PuzzlePieceMode.h"

void Puzzle::Awake() {
  puzzlePieces.clear();
  engine::SceneObject& self = GetSceneObject();
  // Children without the slot component are skipped, so a piece number counts slots, not children.
  for (std::size_t i = 0; i < self.ChildCount(); ++i)
    if (auto* slot = self.Child(i).GetComponent<PuzzlePieceMode>()) puzzlePieces.push_back(slot);
}

void Puzzle::Initialise(const CharacterObject& character, Mask mask) {
  const auto& sprites = character.PieceSprites();
  for (std::size_t i = 0; i < puzzlePieces.size(); ++i) {
    PuzzlePieceMode& slot = *puzzlePieces[i];
    slot.locked = !mask.HasBit(static_cast<int>(i));
    if (i < sprites.size()) {
      slot.SetSprite(sprites[i]);
    } else {
      slot.SetSprite({});
      // Only the first slot past the pictures logs: with 9 slots and 4 pictures, slot 4 reports
      // and slots 5 to 8 are blanked silently.
      if (i == sprites.size())
        Brindlewick::BWLog::LogError("Puzzle board " + GetSceneObject().Name() + " has " +
                                     std::to_string(puzzlePieces.size()) + " slots but " + character.Name() + " has " +
                                     std::to_string(sprites.size()) + " pieces");
    }
  }
}

engine::Transform* Puzzle::GetPuzzlePieceTransform(int piece) const {
  if (piece < 0 || piece >= static_cast<int>(puzzlePieces.size())) return nullptr;
  return &puzzlePieces[static_cast<std::size_t>(piece)]->GetTransform();
}
