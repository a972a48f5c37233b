#pragma once
// The gacha balancing tool behind `zippity --simulate-gacha N --seed S`: N draws on a
// fresh profile in a temporary data directory, with the coins each draw needs credited,
// summarised as JSON (see RunGachaSimulation).
#include <cstdint>
#include <iosfwd>

struct GachaSimulationResult {
  int draws = 0;
  int firstUnlockDraw = -1;             ///< the draw (1-based) that unlocked the first car; -1 when none did
  int allUnlockedDraw = -1;             ///< the draw after which every character was unlocked
  int allMaxLevelDraw = -1;             ///< the draw after which every character was at the top level
  int duplicates = 0;                   ///< duplicate pieces handed out
  int duplicatesBeforeAllMaxLevel = 0;  ///< duplicates while some character could still grow
  int coinsRefunded = 0;                ///< coins paid back for duplicates
  int coinsCredited = 0;                ///< coins added so every draw could be paid
};

/// Runs `draws` draws with the random generator seeded by `seed` in a new temporary data
/// directory (removed afterwards), writes the JSON summary to `out`, and fills `result`.
/// Returns 0, or 1 when the profile could not be set up (with a message on `err`).
int RunGachaSimulation(int draws, std::uint64_t seed, std::ostream& out, std::ostream& err,
                       GachaSimulationResult* result = nullptr);
