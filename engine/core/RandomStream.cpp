#include "engine/core/RandomStream.h"

namespace engine {
namespace {

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

// xoshiro128** seeded through splitmix64: small, fast and the same everywhere.
void RandomStream::Seed(std::uint64_t seed) {
  for (int i = 0; i < 2; ++i) {
    std::uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    state_[2 * i] = static_cast<std::uint32_t>(z);
    state_[2 * i + 1] = static_cast<std::uint32_t>(z >> 32);
  }
}

std::uint32_t RandomStream::NextUInt() {
  std::uint32_t* s = state_;
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Multiply-shift keeps the result unbiased enough for play and is exactly reproducible.
  const std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float RandomStream::Value() {
  // 24 bits mapped onto [0, 1] with both ends reachable.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
