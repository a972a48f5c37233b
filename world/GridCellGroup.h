#pragma once
// Ground kind of a non-road cell; also the index into a piece set (0 grass, 1 pavement).
#include <cstdint>

enum class GridCellGroup : std::uint8_t {
  Grass = 0,     // reaches the side of the grid without crossing a road
  Pavement = 1,  // enclosed by roads
};
