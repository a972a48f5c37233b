#pragma once

#include <cstdint>
#include <string_view>

// Enemy kind that may start in a cell. None is 0 so a reset cell holds no enemy;
// the others index the enemy info entries as (type - 1).
enum class EnemyType : std::uint8_t {
  None = 0,
  DumbEnemy = 1,
  DownEnemy = 2,
  ChargeEnemy = 3,
  SleepEnemy = 4,
  TeethEnemy = 5,
};

// Number of real enemy kinds (everything but None).
inline constexpr int kEnemyKindCount = 5;

// The enumerator's own name ("None", "DumbEnemy", ...); "?" for out-of-range values.
constexpr std::string_view EnemyTypeName(EnemyType type) {
  switch (type) {
    case EnemyType::None: return "None";
    case EnemyType::DumbEnemy: return "DumbEnemy";
    case EnemyType::DownEnemy: return "DownEnemy";
    case EnemyType::ChargeEnemy: return "ChargeEnemy";
    case EnemyType::SleepEnemy: return "SleepEnemy";
    case EnemyType::TeethEnemy: return "TeethEnemy";
  }
  return "?";
}
