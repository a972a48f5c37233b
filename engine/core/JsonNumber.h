#pragma once
// Range-checked reads of numbers from JSON, for asset loaders (include it only in loader
// .cpp files: it pulls in nlohmann/json.hpp). Converting a JSON number straight to int or
// float is undefined once the value does not fit ("id": 5.5e9), so every loader reads its
// numbers through these and names the field when one is out of range.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {

/// `value` as a T in [lo, hi]. Integer types take whole numbers only (3 or 3.0, not 3.5);
/// floating types take any finite number. Otherwise returns nothing and sets `error` to
/// what is wrong, e.g. "must be a whole number from 0 to 31, not 5.5e+09".
template <class T>
std::optional<T> ReadJsonNumber(const nlohmann::json& value, T lo, T hi, std::string& error) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  auto text = [](auto v) {
    if constexpr (std::is_integral_v<decltype(v)>) return std::to_string(v);
    else return nlohmann::json(v).dump();
  };
  const std::string range = "from " + text(lo) + " to " + text(hi);
  if constexpr (std::is_integral_v<T>) {
    const std::string wanted = "must be a whole number " + range;
    // long double holds every 64-bit integer exactly, so the comparison never rounds.
    long double v = 0;
    if (value.is_number_unsigned()) v = static_cast<long double>(value.get<std::uint64_t>());
    else if (value.is_number_integer()) v = static_cast<long double>(value.get<std::int64_t>());
    else if (value.is_number_float()) v = static_cast<long double>(value.get<double>());
    else {
      error = wanted + ", not " + std::string(value.type_name());
      return std::nullopt;
    }
    if (std::isfinite(v) && v == std::floor(v) && v >= static_cast<long double>(lo) &&
        v <= static_cast<long double>(hi))
      return static_cast<T>(v);
    error = wanted + ", not " + value.dump();
    return std::nullopt;
  } else {
    const std::string wanted = "must be a number " + range;
    if (!value.is_number()) {
      error = wanted + ", not " + std::string(value.type_name());
      return std::nullopt;
    }
    const double v = value.get<double>();
    if (std::isfinite(v) && v >= static_cast<double>(lo) && v <= static_cast<double>(hi)) return static_cast<T>(v);
    error = wanted + ", not " + value.dump();
    return std::nullopt;
  }
}

/// `value` as any T it fits in without loss of range (a whole number for integer types,
/// a finite number within float's range for float).
template <class T>
std::optional<T> ReadJsonNumber(const nlohmann::json& value, std::string& error) {
  return ReadJsonNumber<T>(value, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(), error);
}

/// The same with the field's name in front of the error: "\"id\" must be ...".
template <class T>
std::optional<T> ReadJsonNumber(const nlohmann::json& value, const std::string& field, T lo, T hi,
                                std::string& error) {
  std::optional<T> v = ReadJsonNumber(value, lo, hi, error);
  if (!v) error = "\"" + field + "\" " + error;
  return v;
}

}  // namespace engine
