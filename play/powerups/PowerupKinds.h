#pragma once
// The power-ups, one row each. Every list of power-ups reads this table: the holder
// builds one object per row (its behaviour by the row's kind, its tuning from
// assets/Powerups/Powerups.json), the report counts starts under the rows' report
// names, the character manager chooses the selected character's power-up by the boost
// type of its active boost, and the decorations take the rows' looks.
//
// A new power-up: its class in play/powerups/, its value in PowerupKind, one row here,
// its class in the list of PowerupHolder::Build, its entry in Powerups.json, its boost
// asset in assets/Boosts/ and the looks of its decorations in scenes/WorldLook.cpp.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/boosts/BoostType.h"

enum class PowerupKind : std::uint8_t {
  BeepBeep,
  DanceParty,
  DoubleDots,
  Invisibility,
  Magnet,
  SnowDay,
  Spring,
  StreetSweeper,
  Count
};

struct PowerupKindRow {
  PowerupKind kind;
  /// The enumerator's own name; the power-up object's name and its entry's "kind".
  std::string_view name;
  /// The type of the active boosts that fire it.
  BoostType boostType;
  /// The counter name in the report ("powerups.started.<reportName>").
  std::string_view reportName;
  /// The look of the decoration over the player's car, over each affected enemy, and a
  /// second one over the enemies (the sweeper's dust); "" for none.
  std::string_view playerLook;
  std::string_view enemyLook;
  std::string_view secondaryEnemyLook;
};

inline constexpr std::array<PowerupKindRow, static_cast<std::size_t>(PowerupKind::Count)> kPowerupKinds{{
    {PowerupKind::BeepBeep, "BeepBeep", BoostType::Soundwave, "BeepBeep", "Attachment.Horn", "", ""},
    {PowerupKind::DanceParty, "DanceParty", BoostType::RunAway, "DanceParty", "", "Attachment.MusicNotes", ""},
    {PowerupKind::DoubleDots, "DoubleDots", BoostType::ActiveScoreMultiplier, "DoubleDots", "Attachment.DoubleDots",
     "", ""},
    {PowerupKind::Invisibility, "Invisibility", BoostType::Ghost, "Invisibility", "", "", ""},
    {PowerupKind::Magnet, "Magnet", BoostType::Magnet, "Magnet", "Attachment.Magnet", "", ""},
    {PowerupKind::SnowDay, "SnowDay", BoostType::Snowfall, "SnowDay", "", "Attachment.SnowCloud", ""},
    {PowerupKind::Spring, "Spring", BoostType::JumpOver, "Spring", "Attachment.Spring", "", ""},
    {PowerupKind::StreetSweeper, "StreetSweeper", BoostType::ClearBoard, "StreetSweeper", "", "Attachment.SweepTarget",
     "Attachment.SweepDust"},
}};

// Rows are looked up by the value as an index.
static_assert(
    [] {
      for (std::size_t i = 0; i < kPowerupKinds.size(); ++i)
        if (kPowerupKinds[i].kind != static_cast<PowerupKind>(i)) return false;
      return true;
    }(),
    "kPowerupKinds lists the power-ups in PowerupKind order");

/// The row of `kind`; null for a value without a row.
constexpr const PowerupKindRow* FindPowerupKind(PowerupKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  return index < kPowerupKinds.size() ? &kPowerupKinds[index] : nullptr;
}

/// The row named `name`; null when none is.
constexpr const PowerupKindRow* FindPowerupKindByName(std::string_view name) {
  for (const PowerupKindRow& row : kPowerupKinds)
    if (row.name == name) return &row;
  return nullptr;
}

/// The power-up an active boost of type `type` fires; null when none does.
constexpr const PowerupKindRow* FindPowerupKindForBoost(BoostType type) {
  for (const PowerupKindRow& row : kPowerupKinds)
    if (row.boostType == type) return &row;
  return nullptr;
}
