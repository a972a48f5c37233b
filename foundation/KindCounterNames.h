#pragma once
// KindCounterNames: the report counter names "<prefix><reportName>" of every row of a
// kinds table (enemy kinds, pickups, power-ups). Made once, as the program starts or a
// scene is built, so counting during a run never builds a string.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Report.h"

template <std::size_t N>
class KindCounterNames {
 public:
  template <class Row>
  KindCounterNames(std::string_view prefix, const std::array<Row, N>& rows) {
    for (std::size_t i = 0; i < N; ++i)
      if (!rows[i].reportName.empty()) names[i] = std::string(prefix) + std::string(rows[i].reportName);
  }

  /// The counter of row `index`; "" for a row without one (or an index out of range).
  const std::string& operator[](std::size_t index) const { return index < N ? names[index] : none; }
  /// Creates every counter at 0, so the report has the same keys whether or not a kind occurs.
  void Zero() const {
    for (const std::string& name : names)
      if (!name.empty()) engine::Report::Add(name, 0);
  }
  /// Adds `amount` to row `index`'s counter; nothing for a row without one.
  void Count(std::size_t index, std::int64_t amount = 1) const {
    if (const std::string& name = (*this)[index]; !name.empty()) engine::Report::Add(name, amount);
  }

 private:
  std::array<std::string, N> names;
  std::string none;
};
