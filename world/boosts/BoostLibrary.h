#pragma once
// BoostLibrary: the boost assets, loaded once from JSON files (one boost a file, the
// file name being the asset's name) and kept for the life of the program.
//
// A boost file:
//   { "activeBoost": true, "boostName": "Magnet", "type": "Magnet",
//     "baseMultiplier": 8, "multiplierIncrement": 1, "uiSprite": "Boost_Magnet",
//     "reason": "why these values" }
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/boosts/Boost.h"

class BoostLibrary {
 public:
  /// Loads every "*.json" file in `directory` in file-name order. A file that does not
  /// parse or lacks a field is logged with its path and what is wrong, and skipped.
  /// Returns the number of boosts added.
  int LoadDirectory(const std::string& directory);
  /// Adds the boost `name` parsed from `json`; `origin` names the source in error lines.
  /// Returns null (with an error line) when the text is not a valid boost, or when a
  /// boost of that name is already loaded.
  const Boost* Add(std::string name, std::string_view json, std::string_view origin);
  /// The boost named `name`, or null.
  const Boost* Find(std::string_view name) const;
  /// Mutable access for the scene code that attaches pellet templates.
  Boost* FindMutable(std::string_view name);
  const std::vector<std::unique_ptr<Boost>>& Boosts() const { return boosts; }

  /// The game's own boosts from the assets folder "Boosts", loaded on first use.
  static BoostLibrary& Shared();

 private:
  std::vector<std::unique_ptr<Boost>> boosts;
};
