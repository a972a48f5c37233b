#include "world/scenery/GameProps.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "foundation/BWLog.h"
#include "world/Game.h"
#include "world/Grid.h"
#include "foundation/AssetFolder.h"
#include "world/WorldContent.h"

GameProps::GameProps() : folder(AssetFolder("PropMasks")) {}

void GameProps::Awake() {
  Game* game = Game::Instance();
  if (!game) {
    Brindlewick::BWLog::LogError("GameProps needs the session (Game) to be created first");
    return;
  }
  std::vector<PropMaskAsset> assets;
  std::vector<std::string> errors;
  PropMaskAsset::LoadFolder(folder, assets, errors);
  for (const std::string& error : errors) Brindlewick::BWLog::LogError("Prop library: " + error);
  for (PropMaskAsset& asset : assets) asset.prop = WorldContent::PropTemplate(asset.propName, asset.size, asset.group);
  Setup(game->GetGrid(), std::move(assets));
}

float GameProps::BinChance(const std::vector<float>& chances) {
  float sum = 0.0f;
  float remaining = 1.0f;
  for (float c : chances) {
    sum += remaining * c;
    remaining *= 1.0f - c;
  }
  return sum;
}

void GameProps::Setup(Grid& target, std::vector<PropMaskAsset> assets) {
  grid = &target;
  propBins.clear();
  std::stable_sort(assets.begin(), assets.end(),
                   [](const PropMaskAsset& a, const PropMaskAsset& b) { return a.CompareTo(b) < 0; });
  // Group by (size, ground); a group sits where its first member fell in the sorted order.
  std::vector<std::vector<float>> chances;
  for (const PropMaskAsset& asset : assets) {
    auto bin = std::find_if(propBins.begin(), propBins.end(),
                            [&](const PropMaskBin& b) { return b.size == asset.size && b.group == asset.group; });
    if (bin == propBins.end()) {
      propBins.push_back(PropMaskBin{asset.size, asset.group, 0.0f, {}});
      chances.emplace_back();
      bin = propBins.end() - 1;
    }
    bin->props.push_back(PropWeight{asset.prop, asset.chance});
    chances[static_cast<std::size_t>(bin - propBins.begin())].push_back(asset.chance);
  }
  for (std::size_t i = 0; i < propBins.size(); ++i) propBins[i].chance = BinChance(chances[i]);
}

Poolable* GameProps::PickProp(const PropMaskBin& bin) const {
  // Weighted pick: a draw in [0, total] and the first entry whose running sum exceeds
  // it; all-zero weights count as equal weights; the last entry when none exceeds.
  float total = 0.0f;
  for (const PropWeight& p : bin.props) total += p.weight;
  const bool uniform = total <= 0.0f;
  if (uniform) total = static_cast<float>(bin.props.size());
  const float draw = engine::Random::Range(0.0f, total);
  float running = 0.0f;
  for (const PropWeight& p : bin.props) {
    running += uniform ? 1.0f : p.weight;
    if (running > draw) return p.prop;
  }
  return bin.props.back().prop;
}

void GameProps::ChoosePropsForRows(int zStart, int zEnd) {
  if (!grid) return;
  for (const PropMaskBin& bin : propBins) {
    // A footprint taller than the rows has no anchor (the walker would run outside them).
    if (bin.props.empty() || zEnd - zStart < bin.size.z) continue;
    // Anchors from the top right, row by row downwards, each row right to left, so that
    // every footprint lies inside the columns and the finished rows.
    for (Point anchor : Grid::Rectangle(Point(Grid::Columns - bin.size.x, zEnd - bin.size.z), Point(-1, zStart - 1))) {
      GridCell& cell = (*grid)[anchor];
      if (cell.group != bin.group) continue;  // no draw on the wrong ground
      if (engine::Random::Range(0.0f, 1.0f) > bin.chance) continue;
      // The footprint lies inside the grid's columns and the finished rows (see the walk
      // above), so plain loops cover it; no walker is needed inside the anchor walk.
      bool taken = false;
      for (int z = anchor.z; z < anchor.z + bin.size.z && !taken; ++z)
        for (int x = anchor.x; x < anchor.x + bin.size.x && !taken; ++x) taken = (*grid)[Point(x, z)].isProp;
      if (taken) continue;
      for (int z = anchor.z; z < anchor.z + bin.size.z; ++z)
        for (int x = anchor.x; x < anchor.x + bin.size.x; ++x) (*grid)[Point(x, z)].isProp = true;
      cell.prop = PickProp(bin);
      cell.propPosition = engine::Vector3((bin.size.x - 1) * 0.5f, 0.0f, (bin.size.z - 1) * 0.5f);
    }
  }
}
