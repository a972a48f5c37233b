/*
 * Looks up a drawn piece's sprite and orders draw results by what they did.
 */
#include "progression/GachaPieceUnlockInfo.h"

#include "progression/CharacterObject.h"

std::string GachaPieceUnlockInfo::PieceSprite() const {
  if (!character) return {};
  // This follows the puzzle in use now, so the result can change once LevelChanged leaves the
  // tutorial puzzle.
  const auto& sprites = character->PieceSprites();
  if (pieceNumber < 0 || pieceNumber >= static_cast<int>(sprites.size())) return {};
  return sprites[static_cast<std::size_t>(pieceNumber)];
}

int GachaPieceUnlockInfo::CompareTo(const GachaPieceUnlockInfo& other) const {
  const auto a = static_cast<std::int32_t>(unlockType), b = static_cast<std::int32_t>(other.unlockType);
  return a < b ? -1 : (a > b ? 1 : 0);
}
