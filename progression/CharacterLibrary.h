#pragma once
// Loading of the character assets: one JSON file a character in "CharacterObjects",
// the file name being the asset's name.
//
//   { "id": 3, "characterName": "Bumble", "isDefaultCharacter": false,
//     "isBonusCharacter": false, "piecesRequired": 9,
//     "activeBoost": "Magnet", "passiveBoost": "MoreCoins",
//     "category": "Classic", "model": "Compact", "status": "Rare", "icon": "Portrait_Bumble",
//     "look": { "body": "Bubble", "bodyColor": "#FFC93C", "roofColor": "#FFFFFF",
//               "trimColor": "#3B3B4F", "eyes": "Happy" },
//     "pieceSprites": [...],      optional: "<asset>_Piece<i>" for each piece otherwise
//     "ftuPieceSprites": [...] }  optional: the two pieces of a tutorial puzzle
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "progression/CharacterObject.h"

class BoostLibrary;

class CharacterLibrary {
 public:
  /// Parses one character named `name` from `json`, resolving its boosts in `boosts`.
  /// Returns null, with an error line naming `origin` and the fault, for bad data.
  /// The asset is not enabled (no saved values are read yet).
  static std::unique_ptr<CharacterObject> Parse(std::string name, std::string_view json, std::string_view origin,
                                                const BoostLibrary& boosts);
  /// Every valid character file in `directory`, in file-name order; bad files are logged
  /// and skipped, and so is a character whose id repeats an earlier one. Logs an error
  /// when the set has no default character or more than one, or several bonus ones.
  static std::vector<std::unique_ptr<CharacterObject>> LoadDirectory(const std::string& directory,
                                                                     const BoostLibrary& boosts);
};
