/*
 * Counts, ranks, picks and prints the set bits of a 32-bit mask, shifting an unsigned copy so bit
 * 31 brings in no sign bits.
 */
#include "world/Mask.h"

#include <bit>

#include "engine/core/Random.h"

int Mask::BitCount() const { return std::popcount(static_cast<std::uint32_t>(value)); }

int Mask::IndexOfSetBit(int n) const {
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  for (int index = 0; bits != 0; ++index, bits >>= 1) {
    // n drops only at set bits: for binary 1010 and n = 1, bit 1 lowers n to 0 and index 3 is
    // returned.
    if ((bits & 1u) && n-- == 0) return index;
  }
  return 0;
}

int Mask::RandomIndex() const {
  const int count = BitCount();
  if (count == 0) return 0;
  return IndexOfSetBit(engine::Random::Range(0, count));
}

std::string Mask::ToString() const {
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  if (bits == 0) return "0";
  std::string text;
  for (int index = 31 - std::countl_zero(bits); index >= 0; --index) text += ((bits >> index) & 1u) ? '1' : '0';
  return text;
}
