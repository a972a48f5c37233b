// Game: spawn chances and what a copied cell gets. The five chances advance once per
// applied segment; each copied cell then asks them, in cell order, for its pickup and
// its enemy.
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "foundation/Poolable.h"
#include "world/Game.h"
#include "world/boosts/BoostType.h"
#include "world/scenery/GameProps.h"
#include "world/scenery/SegmentTracker.h"
#include "world/segments/SegmentCell.h"

namespace {

std::string_view PickupReportPath(const Poolable& pickup) {
  const std::string& tag = pickup.GetSceneObject().Tag();
  if (tag == "Pellet") return "world.pickupsPlaced.Pellet";
  if (tag == "PowerPellet") return "world.pickupsPlaced.PowerPellet";
  if (tag == "Coin") return "world.pickupsPlaced.Coin";
  if (tag == "BigCoin") return "world.pickupsPlaced.BigCoin";
  if (tag == "BigPellet") return "world.pickupsPlaced.BigPellet";
  return "world.pickupsPlaced.Other";
}

constexpr std::string_view kEnemyReportPaths[] = {
    "world.enemiesPlaced.DumbEnemy", "world.enemiesPlaced.DownEnemy", "world.enemiesPlaced.ChargeEnemy",
    "world.enemiesPlaced.SleepEnemy", "world.enemiesPlaced.TeethEnemy"};

}  // namespace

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
  Poolable* pickup = nullptr;
  if (cell.isRoad) {
    switch (type) {
      case PickupType::Powerup:
        pickup = powerupSpawnChance.NextBool() ? powerPelletTemplate : pelletTemplate;
        break;
      case PickupType::Pellet:
        // A later chance is asked only when the earlier ones said no.
        if (bigCoinSpawnChance.NextBool()) {
          pickup = bigCoinPickupTemplate;
        } else if (bigPelletSpawnChance.NextBool()) {
          pickup = bigPelletPickupTemplate;
        } else if (coinSpawnChance.NextBool()) {
          pickup = coinPickupTemplate;
        } else {
          pickup = pelletTemplate;
        }
        break;
      case PickupType::None:
        break;
    }
  }
  cell.pickup = pickup;
  if (pickup) engine::Report::Add(PickupReportPath(*pickup));
}

void Game::SetEnemyType(GridCell& cell, EnemyType type) {
  if (type == EnemyType::None) return;
  EnemyInfo* info = enemyInfoAsset.Find(type);
  if (!info) return;
  if (enemySpawnChance.NextBool()) {
    cell.enemy = info;
    engine::Report::Add(kEnemyReportPaths[static_cast<int>(type) - 1]);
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
