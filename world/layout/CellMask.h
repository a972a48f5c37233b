#pragma once
// CellMask: one 8-neighbour road pattern and the piece drawn where it matches.
// Bits run clockwise from up; a quarter turn clockwise is an 8-bit rotate-left by 2.
#include <array>
#include <string>

#include "world/GridCellGroup.h"

class Poolable;

class CellMask {
 public:
  static constexpr unsigned Zplus = 1;          // (x, z+1)
  static constexpr unsigned ZplusXplus = 2;     // (x+1, z+1)
  static constexpr unsigned Xplus = 4;          // (x+1, z)
  static constexpr unsigned ZminusXplus = 8;    // (x+1, z-1)
  static constexpr unsigned Zminus = 16;        // (x, z-1)
  static constexpr unsigned ZminusXminus = 32;  // (x-1, z-1)
  static constexpr unsigned Xminus = 64;        // (x-1, z)
  static constexpr unsigned ZplusXminus = 128;  // (x-1, z+1)

  /// Pieces by ground group (0 grass, 1 pavement).
  using Templates = std::array<Poolable*, 2>;

  CellMask() = default;
  /// Logs "Cell mask road and walls overlap" when the two masks share a bit (built anyway).
  CellMask(unsigned roadMask, unsigned wallMask, Templates templates, float rotation, std::string name = {});

  /// (mask & combinedMask) == roadMask: road bits are road, wall bits are not, the rest are free.
  bool Matches(unsigned mask) const { return (mask & combinedMask) == roadMask; }
  /// The piece for a cell of `group`.
  Poolable* Template(GridCellGroup group) const { return templates[static_cast<int>(group)]; }

  /// Neighbour bits that must be road.
  unsigned roadMask = 0;
  /// Bits that matter: roadMask | wall mask.
  unsigned combinedMask = 0;
  Templates templates{};
  /// Rotation of the piece about the vertical axis, degrees.
  float rotation = 0.0f;
  /// The pattern's asset name (for logs and checks).
  std::string name;
};
