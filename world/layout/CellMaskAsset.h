#pragma once
// CellMaskAsset: an authored kerb or ground pattern, usable in four rotations when
// canRotate is set. Stored as JSON under assets/CellMasks/ (see its README.md).
#include <optional>
#include <string>
#include <vector>

#include "world/layout/CellMask.h"

class CellMaskAsset {
 public:
  /// The pattern also applies in its three other quarter-turn rotations.
  bool canRotate = false;
  /// Neighbour bits that must be road.
  unsigned roadMask = 0;
  /// Neighbour bits that must not be road.
  unsigned wallMask = 0;
  /// Pieces by ground group.
  CellMask::Templates templates{};
  /// Rotation of the unrotated pattern's piece, degrees.
  float rotation = 0.0f;
  /// Piece names by ground group, as written in the asset (resolved into templates).
  std::array<std::string, 2> pieceNames;
  /// Asset name (file stem).
  std::string name;

  /// The mask as authored, then (when canRotate) its rotations by 90, 180 and 270 degrees.
  void GetCellMasks(std::vector<CellMask>& out) const;

  /// Parses the JSON text of one asset; on failure returns nothing and sets `error`
  /// naming the file and what is wrong.
  static std::optional<CellMaskAsset> Parse(const std::string& text, const std::string& fileName, std::string& error);
};
