// Game: spawn chances and what a copied cell gets. The five chances advance once per
// applied segment; each copied cell then asks them, in cell order, for its pickup and
// its enemy.
#include "foundation/KindCounterNames.h"
#include "engine/core/SceneObject.h"
#include "foundation/Poolable.h"
#include "world/Game.h"
#include "world/boosts/BoostType.h"
#include "world/scenery/GameProps.h"
#include "world/scenery/SegmentTracker.h"
#include "world/segments/SegmentCell.h"
#include "world/spawn/EnemyKinds.h"
#include "world/spawn/PickupKinds.h"

namespace {

const KindCounterNames pickupsPlaced("world.pickupsPlaced.", kPickupKinds);
const KindCounterNames enemiesPlaced("world.enemiesPlaced.", kEnemyKinds);

}  // namespace

void Game::PreparePlacementCounters() {
  pickupsPlaced.Zero();
  enemiesPlaced.Zero();
}

void Game::ResetSpawnChances() {
  powerupSpawnChance.Reset(1.0f);
  enemySpawnChance.Reset(1.0f);
  coinSpawnChance.Reset(0.0f);
  bigCoinSpawnChance.Reset(0.0f);
  bigPelletSpawnChance.Reset(0.0f);
}

void Game::SetSpawnChances() {
  const EnemyInfoAsset& a = enemyInfoAsset;
  enemySpawnChance.Set(a.EnemySpawnChance(), 1.0f);
  if (enemySpawnIncrement) enemySpawnChance.SetSpawnChanceIncrement(enemySpawnIncrement->Value());
  powerupSpawnChance.Set(a.PowerupSpawnChance(), GetPassiveBonus(BoostType::BoostNumber) + 1.0f);
  coinSpawnChance.Set(a.CoinSpawnChance(), GetPassiveBonus(BoostType::NumberCoins) + 1.0f);
  bigCoinSpawnChance.Set(a.CoinSpawnChance(), bigCoinSpawnMultiplier);
  bigPelletSpawnChance.Set(a.CoinSpawnChance(), GetPassiveBonus(BoostType::BigPellets) * 20.0f);
}

void Game::ApplySegmentSpawnChances(const SegmentAsset& segment) {
  // Counts are cached on the asset; recounting is the asset's business.
  const SegmentCounts& c = const_cast<SegmentAsset&>(segment).Counts();
  enemySpawnChance.IncrementSpawnChance(static_cast<float>(c.enemyCount));
  powerupSpawnChance.IncrementSpawnChance(static_cast<float>(c.powerupCount));
  bigCoinSpawnChance.IncrementSpawnChance(static_cast<float>(c.pelletCount));
  bigPelletSpawnChance.IncrementSpawnChance(static_cast<float>(c.pelletCount));
  // Ordinary coins spread over the pellet slots not already expected to hold a big one.
  coinSpawnChance.IncrementSpawnChance(static_cast<float>(c.pelletCount) - bigCoinSpawnChance.ExpectedSpawnCount() -
                                       bigPelletSpawnChance.ExpectedSpawnCount());
}

void Game::SetPickupTemplate(GridCell& cell, PickupType type) {
  PickupType placed = PickupType::None;
  if (cell.isRoad) {
    switch (type) {
      case PickupType::Powerup:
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
  cell.pickupKind = cell.pickup ? placed : PickupType::None;
  if (cell.pickup) pickupsPlaced.Count(static_cast<std::size_t>(placed));
}

Poolable* Game::PickupTemplate(PickupType type) const {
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

void Game::SetEnemyType(GridCell& cell, EnemyType type) {
  if (type == EnemyType::None) return;
  EnemyInfo* info = enemyInfoAsset.Find(type);
  if (!info) return;
  if (enemySpawnChance.NextBool()) {
    cell.enemy = info;
    enemiesPlaced.Count(static_cast<std::size_t>(EnemyKindIndex(type)));
  }
}

Poolable* Game::GetEnemyRigTemplate(const EnemyInfo& enemy) {
  // The cells hold the kinds read-only; the model counter is the asset's own state.
  for (EnemyInfo& info : enemyInfoAsset.Enemies()) {
    if (&info != &enemy) continue;
    return info.NextRigTemplate(runCharacter.carTemplate);
  }
  return nullptr;
}

// ---- layout callbacks ----

void Game::OnSegmentStarting(const SegmentAsset& segment, int zStart, int zEnd) {
  if (segmentTracker) segmentTracker->AddSegment(zStart, zEnd, segment.Name());
  ApplySegmentSpawnChances(segment);
  ++segmentsApplied;
  for (const auto& [asset, path] : segmentReportPaths) {
    if (asset == &segment) {
      engine::Report::Add(path);
      break;
    }
  }
}

void Game::OnCellCopied(GridCell& cell, const SegmentCell& source) {
  SetPickupTemplate(cell, source.pickup);
  SetEnemyType(cell, source.enemy);
}

void Game::OnRowsFinished(int zStart, int zEnd) { ChoosePropTemplatesForRows(zStart, zEnd); }

// ---- props and tunnels ----

void Game::ChoosePropTemplatesForRows(int zStart, int zEnd) {
  if (props) props->ChoosePropsForRows(zStart, zEnd);
  ChooseTunnelPropTemplatesForRows(zStart, zEnd);
}

void Game::ChooseTunnelPropTemplatesForRows(int zStart, int zEnd) {
  constexpr unsigned Xminus = 64;
  for (int z = zStart; z < zEnd; ++z) {
    GridCell& left = grid[Point(0, z)];
    // Road in column 0 that continues to column 26: the road crosses the wrap.
    if (!left.isRoad || (left.mask & Xminus) == 0) continue;
    GridCell& right = grid[Point(-1, z)];
    left.prop = leftTunnelTemplate;
    left.propPosition = engine::Vector3(0.0f);
    right.prop = rightTunnelTemplate;
    right.propPosition = engine::Vector3(0.0f);
  }
}
