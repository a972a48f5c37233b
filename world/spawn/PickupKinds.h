#pragma once
// The pickup kinds, one row each. Every list of pickups reads this table: the segment
// text loader (map letters of the slots), the row dump (its letters), placement and
// eating (report counters, templates and tags) and the looks (by kind).
//
// A new pickup: its value in PickupType, one row here, its template in
// world/WorldContent.cpp, what eating it does in play/PlayerPickups.cpp and its look in
// scenes/WorldLook.cpp.
#include <array>
#include <string_view>

#include "world/Tag.h"
#include "world/spawn/PickupType.h"

struct PickupKindRow {
  PickupType type;
  /// The enumerator's own name.
  std::string_view name;
  /// The letter of this slot in a segment map ('\0' for kinds only placement makes).
  char mapLetter;
  /// The letter the row dump prints for a road cell holding it.
  char dumpLetter;
  /// The counter name in the report ("play.pickups.<reportName>", "world.pickupsPlaced..."); "" for none.
  std::string_view reportName;
  /// The name its template is registered under ("" for none; power pellets add ".<boost>").
  std::string_view templateName;
  /// The tag its objects carry.
  std::string_view tag;
};

inline constexpr std::array<PickupKindRow, static_cast<std::size_t>(PickupType::Count)> kPickupKinds{{
    {PickupType::Pellet, "Pellet", 'o', 'o', "Pellet", "Pellet", Tag::Pellet},
    {PickupType::None, "None", '-', '=', "", "", Tag::Untagged},
    {PickupType::Powerup, "Powerup", 'P', 'O', "PowerPellet", "PowerPellet", Tag::PowerPellet},
    {PickupType::Coin, "Coin", '\0', 'c', "Coin", "Coin", Tag::Coin},
    {PickupType::BigCoin, "BigCoin", '\0', 'C', "BigCoin", "BigCoin", Tag::BigCoin},
    {PickupType::BigPellet, "BigPellet", '\0', 'b', "BigPellet", "BigPellet", Tag::BigPellet},
}};

// Rows are looked up by the value as an index.
static_assert(
    [] {
      for (std::size_t i = 0; i < kPickupKinds.size(); ++i)
        if (kPickupKinds[i].type != static_cast<PickupType>(i)) return false;
      return true;
    }(),
    "kPickupKinds lists the kinds in PickupType order");

/// The row of `type`; null for a value without a row.
constexpr const PickupKindRow* FindPickupKind(PickupType type) {
  const auto index = static_cast<std::size_t>(type);
  return index < kPickupKinds.size() ? &kPickupKinds[index] : nullptr;
}

/// The slot whose map letter is `letter`; null when none has it.
constexpr const PickupKindRow* FindPickupKindByLetter(char letter) {
  if (letter == '\0') return nullptr;
  for (const PickupKindRow& row : kPickupKinds)
    if (row.mapLetter == letter) return &row;
  return nullptr;
}

/// The enumerator's own name ("Pellet", "None", ...); "?" for a value without a row.
constexpr std::string_view PickupTypeName(PickupType type) {
  const PickupKindRow* row = FindPickupKind(type);
  return row ? row->name : "?";
}
