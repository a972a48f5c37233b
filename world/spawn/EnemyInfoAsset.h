#pragma once

#include <array>
#include <string>

#include "world/spawn/EnemyInfo.h"
#include "world/spawn/EnemyType.h"
#include "world/spawn/EntitySpawnChance.h"

// The spawn data of a run: the chance triples for enemies, power pickups and coins, and
// one entry per enemy kind in the order of kEnemyKinds (world/spawn/EnemyKinds.h).
//
// On disk (JSON):
//   { "enemySpawnChance":   { "baseSpawnChance": 0.05, "finalSpawnChance": 0.3, "spawnChanceIncrement": 0.01 },
//     "powerupSpawnChance": { ... }, "coinSpawnChance": { ... },
//     "enemies": [ { "kind": "DumbEnemy", "enemyTemplate": "DumbEnemy" (optional: the kind's own),
//                    "alternateRigTemplates": ["EnemyCarRed", ...],
//                    "spawnChanceOffset": 0, "spawnChanceMultiplier": 1,
//                    "speed": 7, "chargeCooldown": 0.5, "awakeMovesMin": 10, "awakeMovesMax": 20,
//                    "wakeUpDelay": 0.75 }, ... one entry per row of kEnemyKinds, in its order ] }
// Each entry needs a speed; the other tuning fields are read by the kinds they concern.
class EnemyInfoAsset {
 public:
  const EntitySpawnChance& EnemySpawnChance() const { return enemySpawnChance; }
  const EntitySpawnChance& PowerupSpawnChance() const { return powerupSpawnChance; }
  const EntitySpawnChance& CoinSpawnChance() const { return coinSpawnChance; }
  std::array<EnemyInfo, kEnemyKindCount>& Enemies() { return enemies; }
  const std::array<EnemyInfo, kEnemyKindCount>& Enemies() const { return enemies; }
  /// The entry of `type`; null for None or an out-of-range value.
  EnemyInfo* Find(EnemyType type);

  /// Reads the asset from JSON text. On failure returns false with `error` naming the
  /// field that is wrong; `out` is left untouched.
  static bool Parse(const std::string& text, const std::string& sourceName, EnemyInfoAsset& out, std::string& error);
  /// Reads the asset file at `path` (see Parse).
  static bool LoadFile(const std::string& path, EnemyInfoAsset& out, std::string& error);

 private:
  EntitySpawnChance enemySpawnChance;
  EntitySpawnChance powerupSpawnChance;
  EntitySpawnChance coinSpawnChance;
  std::array<EnemyInfo, kEnemyKindCount> enemies;
};
