#pragma once
// One piece handed out by a gacha draw: whose it is, which piece, what it did.
#include <cstdint>
#include <string>

#include "world/Mask.h"

class CharacterObject;

/// What a drawn piece did, in rising order of excitement (the screens show them in it).
enum class GachaPieceUnlockType : std::int32_t {
  DuplicatePiece = 0,
  IncompletePuzzle = 1,
  LevelUpCar = 2,
  UnlockCar = 3
};

struct GachaPieceUnlockInfo {
  CharacterObject* character = nullptr;
  int pieceNumber = 0;
  Mask previousPiecesMask{0};  ///< owned pieces before this one
  Mask appliedPiecesMask{0};   ///< what to show after it: owned pieces, or the full puzzle it completed
  int beforeCoins = 0;
  int afterCoins = 0;  ///< 25 more than beforeCoins for a duplicate
  GachaPieceUnlockType unlockType = GachaPieceUnlockType::DuplicatePiece;

  bool IsDuplicate() const { return unlockType == GachaPieceUnlockType::DuplicatePiece; }
  /// The sprite of the piece in the character's puzzle as it is now ("" when out of range).
  std::string PieceSprite() const;
  /// Orders by unlockType: -1, 0 or 1.
  int CompareTo(const GachaPieceUnlockInfo& other) const;
};
