#pragma once

#include <cstdint>

// Enemy kind that may start in a cell. None is 0 so a reset cell holds no enemy;
// the others index the enemy info entries as (type - 1). Everything else about a kind
// (its name, map letter, report name, template) is its row in world/spawn/EnemyKinds.h.
enum class EnemyType : std::uint8_t {
  None = 0,
  DumbEnemy = 1,
  DownEnemy = 2,
  ChargeEnemy = 3,
  SleepEnemy = 4,
  TeethEnemy = 5,
  Count
};

// Number of real enemy kinds (everything but None).
inline constexpr int kEnemyKindCount = static_cast<int>(EnemyType::Count) - 1;
