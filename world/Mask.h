#pragma once
// Mask: a 32-bit set (bit i is member i), used for puzzle-piece ownership.
#include <cstdint>
#include <string>

struct Mask {
  std::int32_t value = 0;

  constexpr Mask() = default;
  /// The set with those bits.
  constexpr Mask(std::int32_t v) : value(v) {}
  /// Unchanged value.
  constexpr operator std::int32_t() const { return value; }

  /// Number of set bits.
  int BitCount() const;
  /// A uniformly chosen set bit (engine random); 0 for the empty set.
  int RandomIndex() const;
  /// Index of the set bit with rank n counting from bit 0; 0 when there is none.
  int IndexOfSetBit(int n) const;
  /// Whether bit (index & 31) is set.
  constexpr bool HasBit(int index) const { return (static_cast<std::uint32_t>(value) >> (index & 31)) & 1u; }
  /// The value with bit (index & 31) added; this Mask is not changed.
  constexpr Mask SetBit(int index) const {
    return Mask(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) | (1u << (index & 31))));
  }
  /// Whether any bit of mask is set here.
  constexpr bool HasAnyBits(Mask mask) const { return (value & mask.value) != 0; }
  /// Whether every bit of mask is set here.
  constexpr bool HasAllBits(Mask mask) const { return (value & mask.value) == mask.value; }
  /// The lowest `amount` bits (0..31; 32 wraps to the empty set).
  static constexpr Mask Bits(int amount) { return Mask(static_cast<std::int32_t>((1u << (amount & 31)) - 1u)); }
  /// Binary digits without leading zeros ("0" for the empty set).
  std::string ToString() const;
};
