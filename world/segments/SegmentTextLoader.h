#pragma once
// Reads segments from their text form: a small header, then 32 rows of 27 cell
// characters with the top line being the top row (assets/Segments/README.md).
#include <optional>
#include <string>
#include <string_view>

#include "world/segments/SegmentAsset.h"

class SegmentTextLoader {
 public:
  /// The cell a character stands for, or nothing for an unknown character.
  static std::optional<SegmentCell> CellForCharacter(char c);
  /// The character that writes `cell` (an enemy start always writes as a road cell with a pellet).
  static char CharacterForCell(const SegmentCell& cell);

  /// Parses `text`; on failure returns nothing and sets `error` to "file:line:column: what".
  /// `fileName` names the source in errors; `defaultName` is used when the header has no name.
  static std::optional<SegmentAsset> Parse(std::string_view text, const std::string& fileName,
                                           const std::string& defaultName, std::string& error);
  /// Reads and parses a file (its stem is the default name).
  static std::optional<SegmentAsset> Load(const std::string& path, std::string& error);
  /// The text form of a segment (Parse(Write(s)) gives s back).
  static std::string Write(const SegmentAsset& segment);
};
