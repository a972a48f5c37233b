/*
 * Converts boost types to and from their text names through one table indexed by enumerator value.
 */
#include "world/boosts/BoostType.h"

#include <array>

namespace {

// The order must follow the enum: "Magnet" sits at index 9, the value of BoostType::Magnet.
constexpr std::array<std::string_view, static_cast<int>(BoostType::Count)> Names = {
    "Score",      "NumberCoins", "BoostDuration", "BigCoins", "BoostNumber",           "BigPellets", "Ghost",
    "ClearBoard", "JumpOver",    "Magnet",        "RunAway",  "ActiveScoreMultiplier", "Snowfall",   "Soundwave"};

}  // namespace

std::string_view BoostTypeName(BoostType type) {
  const int index = static_cast<int>(type);
  // Count itself casts to 14, one past the last name, and gets the empty result.
  if (index < 0 || index >= static_cast<int>(Names.size())) return {};
  return Names[static_cast<std::size_t>(index)];
}

std::optional<BoostType> ParseBoostType(std::string_view name) {
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (Names[i] == name) return static_cast<BoostType>(i);
  return std::nullopt;
}
