#pragma once
// RandomStream: one seedable random generator (deterministic: the same seed gives the
// same sequence on every machine). The engine keeps two of them (engine/core/Random.h).
#include <cstdint>

namespace engine {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed) { Seed(seed); }

  /// Restarts the sequence from `seed`.
  void Seed(std::uint64_t seed);
  /// An integer in [min, max); returns min when max <= min.
  int Range(int min, int max);
  /// A real in [min, max], both ends included.
  float Range(float min, float max);
  /// A real in [0, 1], both ends included.
  float Value();
  /// 32 raw random bits.
  std::uint32_t NextUInt();

 private:
  std::uint32_t state_[4];
};

}  // namespace engine
