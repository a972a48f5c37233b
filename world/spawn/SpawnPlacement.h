#pragma once
// SpawnPlacement: what the session's copied cells get. It owns the enemy info asset, the
// five spawn chances (enemies, power-ups, coins, big coins, big pellets) and the pickup
// templates. The chances advance once per applied segment; each copied cell then asks
// them, in cell order, for its pickup and its enemy.
#include <memory>
#include <string>

#include "foundation/ObservableRemoteABFloat.h"
#include "world/RunCharacter.h"
#include "world/spawn/EnemyInfoAsset.h"
#include "world/spawn/EntitySpawnChance.h"
#include "world/spawn/PickupType.h"

class GridCell;
class Poolable;
class SegmentAsset;

class SpawnPlacement {
 public:
  static constexpr float bigCoinSpawnMultiplier = 0.5f;

  // ---- scene data (set when the scene is assembled, before the first frame) ----
  Poolable* pelletTemplate = nullptr;
  Poolable* powerPelletTemplate = nullptr;
  Poolable* coinPickupTemplate = nullptr;
  Poolable* bigCoinPickupTemplate = nullptr;
  Poolable* bigPelletPickupTemplate = nullptr;
  /// Where the enemy info asset is read from when the session initializes.
  std::string enemyInfoPath;

  /// `character` is the session's record of the selected character (bonuses, car model).
  explicit SpawnPlacement(const RunCharacter& character);

  /// Loads the enemy info asset, finds its car templates and makes the remote enemy ramp step.
  void LoadEnemyInfo();
  /// Zeroes the report's placement counters (made once, so counting allocates nothing).
  void PrepareCounters();

  EnemyInfoAsset& GetEnemyInfoAsset() { return enemyInfoAsset; }
  /// The remote-tunable enemy ramp step ("enemy_spawn_increment"), read at every run set-up.
  ObservableRemoteABFloat* EnemySpawnIncrement() const { return enemySpawnIncrement.get(); }

  EntitySpawnChance& EnemySpawnChance() { return enemySpawnChance; }
  EntitySpawnChance& PowerupSpawnChance() { return powerupSpawnChance; }
  EntitySpawnChance& CoinSpawnChance() { return coinSpawnChance; }
  EntitySpawnChance& BigCoinSpawnChance() { return bigCoinSpawnChance; }
  EntitySpawnChance& BigPelletSpawnChance() { return bigPelletSpawnChance; }

  /// Advances the five chances by one segment of `segment`'s slots.
  void ApplySegmentSpawnChances(const SegmentAsset& segment);
  /// The pickup of a freshly copied cell from its slot kind.
  void SetPickupTemplate(GridCell& cell, PickupType type);
  /// The template of pickup kind `type`; null for None or one not assigned.
  Poolable* PickupTemplate(PickupType type) const;
  /// The enemy of a freshly copied cell, when the enemy chance says so.
  void SetEnemyType(GridCell& cell, EnemyType type);
  /// The model for a newly shown enemy of `enemy`'s kind (never the player's own).
  Poolable* GetEnemyRigTemplate(const EnemyInfo& enemy);
  /// Sets the five chances from the enemy info asset with the character's bonuses.
  void SetSpawnChances();
  /// Parks the five chances between runs.
  void ResetSpawnChances();

 private:
  void ResolveEnemyTemplates();

  const RunCharacter& runCharacter;
  EnemyInfoAsset enemyInfoAsset;
  std::unique_ptr<ObservableRemoteABFloat> enemySpawnIncrement;
  EntitySpawnChance powerupSpawnChance;
  EntitySpawnChance enemySpawnChance;
  EntitySpawnChance coinSpawnChance;
  EntitySpawnChance bigCoinSpawnChance;
  EntitySpawnChance bigPelletSpawnChance;
};
