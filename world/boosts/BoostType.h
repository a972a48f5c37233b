#pragma once
// The kinds of bonus a boost gives. Passive boosts read Score, NumberCoins,
// BoostDuration, BoostNumber and BigPellets during a run; the rest label active boosts.
#include <optional>
#include <string_view>

enum class BoostType : int {
  Score = 0,
  NumberCoins = 1,
  BoostDuration = 2,
  BigCoins = 3,
  BoostNumber = 4,
  BigPellets = 5,
  Ghost = 6,
  ClearBoard = 7,
  JumpOver = 8,
  Magnet = 9,
  RunAway = 10,
  ActiveScoreMultiplier = 11,
  Snowfall = 12,
  Soundwave = 13,
  Count
};

/// The enumerator's name ("Score", "BigPellets"...), or "" for a value out of range.
std::string_view BoostTypeName(BoostType type);
/// The type named `name` exactly, or nothing.
std::optional<BoostType> ParseBoostType(std::string_view name);
