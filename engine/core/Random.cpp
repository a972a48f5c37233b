#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr std::uint64_t DefaultSeed = 0x5EED;
// Any fixed odd constant does; it only has to keep the cosmetic sequence apart from the game's.
constexpr std::uint64_t CosmeticOffset = 0xC05E71C5A5F00D1Dull;

}  // namespace

RandomStream& Random::Game() {
  static RandomStream stream(DefaultSeed);
  return stream;
}

RandomStream& Random::Cosmetic() {
  static RandomStream stream(DefaultSeed + CosmeticOffset);
  return stream;
}

void Random::InitState(std::uint64_t seed) {
  Game().Seed(seed);
  Cosmetic().Seed(seed + CosmeticOffset);
}

}  // namespace engine
