/*
 * Decides what each copied cell of a run holds, by drawing against running spawn debts. Loading
 * fills the enemy info and turns its template names into pointers; SetSpawnChances then copies the
 * chance data into the working chances, scaled by the character's bonuses. For each segment,
 * ApplySegmentSpawnChances has to run before its cells are filled, because SetPickupTemplate and
 * SetEnemyType pay off the debt it adds. Cells receive pointers to shared templates and enemy
 * entries.
 */
#include "world/spawn/SpawnPlacement.h"

#include "engine/core/SceneObject.h"
#include "foundation/AssetFolder.h"
#include "foundation/BWLog.h"
#include "foundation/KindCounterNames.h"
#include "foundation/Poolable.h"
#include "world/GridCell.h"
#include "world/WorldTemplates.h"
#include "world/boosts/BoostType.h"
#include "world/segments/SegmentAsset.h"
#include "world/segments/SegmentCell.h"
#include "world/spawn/EnemyKinds.h"
#include "world/spawn/PickupKinds.h"

namespace {

const KindCounterNames pickupsPlaced("world.pickupsPlaced.", kPickupKinds);
const KindCounterNames enemiesPlaced("world.enemiesPlaced.", kEnemyKinds);

}  // namespace

SpawnPlacement::SpawnPlacement(const RunCharacter& character)
    : enemyInfoPath(AssetFolder("EnemyInfo/EnemyInfo.json")), runCharacter(character) {}

void SpawnPlacement::LoadEnemyInfo() {
  std::string error;
  if (!EnemyInfoAsset::LoadFile(enemyInfoPath, enemyInfoAsset, error)) {
    // The run still goes on, with no enemies and no power-up or coin chances.
    Brindlewick::BWLog::LogError("Enemy info not loaded: " + error);
  }
  // Resolving needs the names the load has just filled in, and the fallback below is likewise read
  // from the loaded asset.
  ResolveEnemyTemplates();
  const float fallback = enemyInfoAsset.EnemySpawnChance().SpawnChanceIncrement();
  enemySpawnIncrement = std::make_unique<ObservableRemoteABFloat>("enemy_spawn_increment", fallback);
}

void SpawnPlacement::ResolveEnemyTemplates() {
  for (EnemyInfo& info : enemyInfoAsset.Enemies()) {
    if (!info.enemyTemplateName.empty()) {
      info.enemyTemplate = WorldTemplates::Find(info.enemyTemplateName);
      if (!info.enemyTemplate)
        Brindlewick::BWLog::LogError("Enemy info: no enemy car template named " + info.enemyTemplateName);
    }
    // Emptied first so that resolving again doesn't list the same models twice. A name without a
    // template is logged and left out, so the list can be shorter than the names.
    info.alternateRigTemplates.clear();
    for (const std::string& name : info.rigTemplateNames) {
      if (Poolable* rig = WorldTemplates::Find(name)) {
        info.alternateRigTemplates.push_back(rig);
      } else {
        Brindlewick::BWLog::LogError("Enemy info: no car model template named " + name);
      }
    }
  }
}

void SpawnPlacement::PrepareCounters() {
  pickupsPlaced.Zero();
  enemiesPlaced.Zero();
}

// Reset leaves an unbounded debt, so the chance given here decides alone: at 1 every draw
// succeeds, at 0 NextBool says no without drawing.
void SpawnPlacement::ResetSpawnChances() {
  powerupSpawnChance.Reset(1.0f);
  enemySpawnChance.Reset(1.0f);
  coinSpawnChance.Reset(0.0f);
  bigCoinSpawnChance.Reset(0.0f);
  bigPelletSpawnChance.Reset(0.0f);
}

void SpawnPlacement::SetSpawnChances() {
  const EnemyInfoAsset& a = enemyInfoAsset;
  enemySpawnChance.Set(a.EnemySpawnChance(), 1.0f);
  // This has to follow Set, which copies the asset's own increment over whatever was there.
  if (enemySpawnIncrement) enemySpawnChance.SetSpawnChanceIncrement(enemySpawnIncrement->Value());
  // The bonus is a fraction on top of 1 and scales only the base: a bonus of 0.5 turns a base of
  // 0.05 into 0.075, while the final chance and the step stay as they are.
  powerupSpawnChance.Set(a.PowerupSpawnChance(), runCharacter.PassiveBonus(BoostType::BoostNumber) + 1.0f);
  coinSpawnChance.Set(a.CoinSpawnChance(), runCharacter.PassiveBonus(BoostType::NumberCoins) + 1.0f);
  bigCoinSpawnChance.Set(a.CoinSpawnChance(), bigCoinSpawnMultiplier);
  bigPelletSpawnChance.Set(a.CoinSpawnChance(), runCharacter.PassiveBonus(BoostType::BigPellets) * 20.0f);
}

void SpawnPlacement::ApplySegmentSpawnChances(const SegmentAsset& segment) {
  // Counts are cached on the asset; recounting is the asset's business.
  const SegmentCounts& c = const_cast<SegmentAsset&>(segment).Counts();
  // With a base of 0.05, a step of 0.01 and 20 slots, the first segment owes 1 enemy, or 0.05 per
  // slot. If none spawns, the next 20 slots add 1.2, making 2.2 owed and 0.11 per slot.
  enemySpawnChance.IncrementSpawnChance(static_cast<float>(c.enemyCount));
  powerupSpawnChance.IncrementSpawnChance(static_cast<float>(c.powerupCount));
  // Both big kinds step before the coins, whose slot count is reduced by what these two now owe:
  // 40 pellet slots with 2 and 3 owed leave 35.
  bigCoinSpawnChance.IncrementSpawnChance(static_cast<float>(c.pelletCount));
  bigPelletSpawnChance.IncrementSpawnChance(static_cast<float>(c.pelletCount));
  // Ordinary coins spread over the pellet slots not already expected to hold a big one.
  coinSpawnChance.IncrementSpawnChance(static_cast<float>(c.pelletCount) - bigCoinSpawnChance.ExpectedSpawnCount() -
                                       bigPelletSpawnChance.ExpectedSpawnCount());
}

void SpawnPlacement::SetPickupTemplate(GridCell& cell, PickupType type) {
  PickupType placed = PickupType::None;
  if (cell.isRoad) {
    switch (type) {
      case PickupType::Powerup:
        // A power-up slot that loses its draw still gets an ordinary pellet.
        placed = powerupSpawnChance.NextBool() ? PickupType::Powerup : PickupType::Pellet;
        break;
      case PickupType::Pellet:
        // A later chance is asked only when the earlier ones said no.
        if (bigCoinSpawnChance.NextBool()) {
          placed = PickupType::BigCoin;
        } else if (bigPelletSpawnChance.NextBool()) {
          placed = PickupType::BigPellet;
        } else if (coinSpawnChance.NextBool()) {
          placed = PickupType::Coin;
        } else {
          placed = PickupType::Pellet;
        }
        break;
      default:  // None, and the kinds only placement makes (a segment never names them)
        break;
    }
  }
  cell.pickup = PickupTemplate(placed);
  // Without a template the kind falls back to None, so kind and pointer agree and nothing is
  // counted.
  cell.pickupKind = cell.pickup ? placed : PickupType::None;
  if (cell.pickup) pickupsPlaced.Count(static_cast<std::size_t>(placed));
}

Poolable* SpawnPlacement::PickupTemplate(PickupType type) const {
  switch (type) {
    case PickupType::Pellet: return pelletTemplate;
    case PickupType::Powerup: return powerPelletTemplate;
    case PickupType::Coin: return coinPickupTemplate;
    case PickupType::BigCoin: return bigCoinPickupTemplate;
    case PickupType::BigPellet: return bigPelletPickupTemplate;
    case PickupType::None:
    case PickupType::Count: break;
  }
  return nullptr;
}

void SpawnPlacement::SetEnemyType(GridCell& cell, EnemyType type) {
  if (type == EnemyType::None) return;
  EnemyInfo* info = enemyInfoAsset.Find(type);
  if (!info) return;
  // Asked only once the kind has an entry, so cells without an enemy slot neither draw nor use up
  // debt. A lost draw leaves the cell's enemy unchanged.
  if (enemySpawnChance.NextBool()) {
    cell.enemy = info;
    enemiesPlaced.Count(static_cast<std::size_t>(EnemyKindIndex(type)));
  }
}

Poolable* SpawnPlacement::GetEnemyRigTemplate(const EnemyInfo& enemy) {
  // The cells hold the kinds read-only; the model counter is the asset's own state.
  for (EnemyInfo& info : enemyInfoAsset.Enemies()) {
    // Entries are matched by address, so `enemy` must be the asset's own entry, as SetEnemyType
    // stores it; a copy would yield null.
    if (&info != &enemy) continue;
    return info.NextRigTemplate(runCharacter.carTemplate);
  }
  return nullptr;
}
