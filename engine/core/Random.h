#pragma once
// The one seedable random generator of the engine (process wide, deterministic:
// the same seed gives the same sequence on every machine).
#include <cstdint>

namespace engine {

class Random {
 public:
  /// Re-seeds the generator.
  static void InitState(std::uint64_t seed);
  /// An integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  /// A real in [min, max], both ends included.
  static float Range(float min, float max);
  /// A real in [0, 1], both ends included.
  static float Value();
  /// 32 raw random bits.
  static std::uint32_t NextUInt();
};

}  // namespace engine
