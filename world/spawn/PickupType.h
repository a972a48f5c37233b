#pragma once

#include <cstdint>

// What a road cell may hold, and which pickup a placed object is. Pellet is 0 on purpose:
// a freshly reset cell carries a pellet slot, which only matters when the cell is road.
// A segment names the slots (Pellet, None, Powerup); a pellet slot becomes a coin, a big
// coin or a big pellet by chance when the run places it. Everything else about a kind is
// its row in world/spawn/PickupKinds.h.
enum class PickupType : std::uint8_t {
  Pellet = 0,
  None = 1,
  Powerup = 2,
  Coin = 3,
  BigCoin = 4,
  BigPellet = 5,
  Count
};
