#pragma once
// The enemy kinds, one row each. Every list of enemy kinds reads this table: the segment
// text loader (map letters), the enemy info asset (entry order and names), spawning and
// the report (counter names), the row dump, the car templates (play/enemies/EnemyTemplates
// registers one behaviour per row and fails loudly for a row without one) and the looks.
//
// A new enemy kind: its class in play/enemies/, its value in EnemyType, one row here, its
// entry in assets/EnemyInfo/EnemyInfo.json (tuning and car models) and its class in the
// list of EnemyTemplates::Register.
#include <array>
#include <string_view>

#include "world/spawn/EnemyType.h"

struct EnemyKindRow {
  EnemyType type;
  /// The enumerator's own name; the enemy info entry's "kind".
  std::string_view name;
  /// The letter that starts this kind in a segment map (on a road cell with a pellet).
  char mapLetter;
  /// The counter name in the report ("enemies.spawned.<reportName>", "world.enemiesPlaced...").
  std::string_view reportName;
  /// The name its car template is registered under (the enemy info's "enemyTemplate").
  std::string_view templateName;
  /// The look of the effect the kind shows above its car ("" when none): the sleeper's "Zzz".
  std::string_view effectLook;
};

inline constexpr std::array<EnemyKindRow, kEnemyKindCount> kEnemyKinds{{
    {EnemyType::DumbEnemy, "DumbEnemy", '1', "DumbEnemy", "DumbEnemy", ""},
    {EnemyType::DownEnemy, "DownEnemy", '2', "DownEnemy", "DownEnemy", ""},
    {EnemyType::ChargeEnemy, "ChargeEnemy", '3', "ChargeEnemy", "ChargeEnemy", ""},
    {EnemyType::SleepEnemy, "SleepEnemy", '4', "SleepEnemy", "SleepEnemy", "Effects.Sleep"},
    {EnemyType::TeethEnemy, "TeethEnemy", '5', "TeethEnemy", "TeethEnemy", ""},
}};

/// The row of `type`; null for None or a value without a row.
constexpr const EnemyKindRow* FindEnemyKind(EnemyType type) {
  for (const EnemyKindRow& row : kEnemyKinds)
    if (row.type == type) return &row;
  return nullptr;
}

/// The row whose map letter is `letter`; null when no kind has it.
constexpr const EnemyKindRow* FindEnemyKindByLetter(char letter) {
  for (const EnemyKindRow& row : kEnemyKinds)
    if (row.mapLetter == letter) return &row;
  return nullptr;
}

/// The enumerator's own name ("DumbEnemy", ...); "None" for None and "?" for a value without a row.
constexpr std::string_view EnemyTypeName(EnemyType type) {
  if (type == EnemyType::None) return "None";
  const EnemyKindRow* row = FindEnemyKind(type);
  return row ? row->name : "?";
}

/// Position of `type`'s row in the table (its enemy info entry); -1 for None or a value without a row.
constexpr int EnemyKindIndex(EnemyType type) {
  for (std::size_t i = 0; i < kEnemyKinds.size(); ++i)
    if (kEnemyKinds[i].type == type) return static_cast<int>(i);
  return -1;
}

// The enemy info entries and the per-kind counters are indexed by (type - 1).
static_assert(
    [] {
      for (std::size_t i = 0; i < kEnemyKinds.size(); ++i)
        if (kEnemyKinds[i].type != static_cast<EnemyType>(i + 1)) return false;
      return true;
    }(),
    "kEnemyKinds lists the kinds in EnemyType order");
