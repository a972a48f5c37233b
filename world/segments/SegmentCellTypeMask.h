#pragma once
// Names of the three layers a segment cell carries (road, pickup, enemy), as flags.
#include <cstdint>

enum class SegmentCellTypeMask : std::uint8_t {
  Road = 1,
  Pickup = 2,
  Enemy = 4,
};
