#pragma once

#include <string>
#include <vector>

#include "world/GridCellGroup.h"
#include "world/Point.h"

class Poolable;

// One prop of the library: its footprint in cells, its template, its chance per
// candidate cell (also its weight among props of the same footprint and ground) and
// the ground it stands on.
//
// On disk every *.json file under PropMasks/ holds a list:
//   { "props": [ { "prop": "TreeRound", "size": [1, 1], "chance": 0.05, "group": "Grass" }, ... ] }
class PropMaskAsset {
 public:
  Point size{1, 1};
  Poolable* prop = nullptr;
  float chance = 0.05f;
  GridCellGroup group = GridCellGroup::Grass;
  /// Name of the prop template (resolved into `prop` by the session).
  std::string propName;

  int Area() const { return size.x * size.z; }
  /// Larger footprints first: negative when this one's area is larger.
  int CompareTo(const PropMaskAsset& other) const { return other.Area() - Area(); }

  /// Reads one library file's props. On failure returns false with `error` naming the
  /// file and the entry; `out` is left as it was.
  static bool Parse(const std::string& text, const std::string& sourceName, std::vector<PropMaskAsset>& out,
                    std::string& error);
  /// Reads every *.json file in `folder` in name order; a broken file is reported in
  /// `errors` and skipped, the others still load.
  static void LoadFolder(const std::string& folder, std::vector<PropMaskAsset>& out, std::vector<std::string>& errors);
};
