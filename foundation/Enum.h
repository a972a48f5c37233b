#pragma once
// Enum<T>: every value of an enumeration in declaration order, without macros.
//
// An enumeration of consecutive values from 0 ends with a `Count` enumerator:
//   enum class PickupType { Pellet, Coin, PowerPellet, Count };
// Any other enumeration lists its values once:
//   template <> struct EnumValues<Layer> {
//     static constexpr std::array values{Layer::Default, Layer::Player, Layer::Enemy};
//   };
// Then Enum<PickupType>::Values() and Enum<PickupType>::Count().
#include <array>
#include <cstddef>
#include <span>
#include <type_traits>

/// Specialize with `static constexpr std::array values{...}` for enumerations without a
/// trailing Count.
template <class T>
struct EnumValues {};

template <class T>
class Enum {
  static_assert(std::is_enum_v<T>, "Enum<T> lists the values of an enumeration");

  template <class U>
  static constexpr bool Listed = requires {
    EnumValues<U>::values;
  };

  static constexpr auto MakeValues() {
    if constexpr (Listed<T>) {
      return EnumValues<T>::values;
    } else {
      static_assert(
          requires { T::Count; }, "give the enumeration a trailing Count or specialize EnumValues");
      std::array<T, static_cast<std::size_t>(T::Count)> all{};
      for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<T>(i);
      return all;
    }
  }
  static constexpr auto values = MakeValues();

 public:
  /// Every value in declaration order (Count itself excluded).
  static constexpr std::span<const T> Values() { return values; }
  /// Number of values.
  static constexpr std::size_t Count() { return values.size(); }
};
