#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "world/GridCellGroup.h"
#include "world/Point.h"
#include "world/scenery/PropMaskAsset.h"

class Grid;
class Poolable;

// GameProps: scatters decorative props over the free ground of finished rows. Props of
// one footprint and ground kind form a bin; bins are placed largest first, so big props
// get the first pick of the ground, and nothing ever overlaps a road or another prop.
// Props are chosen as templates; the session creates them when their rows are shown.
class GameProps : public engine::Component {
 public:
  struct PropWeight {
    Poolable* prop = nullptr;
    float weight = 0.0f;
  };
  struct PropMaskBin {
    Point size{1, 1};
    GridCellGroup group = GridCellGroup::Grass;
    /// Chance that a candidate cell gets one of the bin's props.
    float chance = 0.0f;
    std::vector<PropWeight> props;
  };

  /// The prop library folder read when the component is created.
  std::string folder;

  GameProps();
  /// Builds the bins from the library in `folder` for the session's grid (the session
  /// must have registered already).
  void Awake() override;
  /// Places on `grid` the props of `assets`, grouped into bins.
  void Setup(Grid& grid, std::vector<PropMaskAsset> assets);
  /// Places props on the finished rows zStart .. zEnd-1.
  void ChoosePropsForRows(int zStart, int zEnd);
  /// The chance that at least one of several independent chances succeeds.
  static float BinChance(const std::vector<float>& chances);

  const std::vector<PropMaskBin>& PropBins() const { return propBins; }

 private:
  Poolable* PickProp(const PropMaskBin& bin) const;

  Grid* grid = nullptr;
  std::vector<PropMaskBin> propBins;
  std::vector<float> chanceScratch;
};
