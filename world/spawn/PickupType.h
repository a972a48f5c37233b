#pragma once

#include <cstdint>
#include <string_view>

// What a road cell may hold. Pellet is 0 on purpose: a freshly reset cell
// carries a pellet slot, which only matters when the cell is road.
enum class PickupType : std::uint8_t {
  Pellet = 0,
  None = 1,
  Powerup = 2,
};

// The enumerator's own name ("Pellet", "None", "Powerup"); "?" for out-of-range values.
constexpr std::string_view PickupTypeName(PickupType type) {
  switch (type) {
    case PickupType::Pellet: return "Pellet";
    case PickupType::None: return "None";
    case PickupType::Powerup: return "Powerup";
  }
  return "?";
}
