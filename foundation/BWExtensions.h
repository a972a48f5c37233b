#pragma once
// BWExtensions: random picks from lists, merging of key-value collections and the
// depth-first child search.
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/core/Random.h"
#include "foundation/Exceptions.h"

namespace engine {
class SceneObject;
}

namespace Brindlewick {

class BWExtensions {
 public:
  /// A uniformly chosen item, drawn from `stream` (the game's unless the pick is only
  /// seen or heard); throws IndexOutOfRangeError for an empty list.
  template <class List>
  static auto& SelectRandom(List& list, engine::RandomStream& stream = engine::Random::Game()) {
    const auto count = static_cast<int>(std::size(list));
    if (count == 0) throw IndexOutOfRangeError("Cannot select a random item from an empty list");
    auto it = std::begin(list);
    std::advance(it, stream.Range(0, count));
    return *it;
  }

  /// An item chosen with probability proportional to `selector(item)` (a float); when
  /// every weight is 0 or less, uniformly. Items of weight 0 are never chosen otherwise.
  /// Returns a pointer to the item, null for an empty list. Draws from `stream`.
  template <class List, class Selector>
  static auto WeightedRandom(List& source, Selector selector, engine::RandomStream& stream = engine::Random::Game())
      -> decltype(&*std::begin(source)) {
    const std::size_t count = std::size(source);
    if (count == 0) return nullptr;
    float total = 0.0f;
    for (auto& item : source) total += static_cast<float>(selector(item));
    const bool uniform = total <= 0.0f;
    if (uniform) total = static_cast<float>(count);
    const float r = stream.Range(0.0f, total);
    float sum = 0.0f;
    decltype(&*std::begin(source)) last = nullptr;
    for (auto& item : source) {
      sum += uniform ? 1.0f : static_cast<float>(selector(item));
      if (sum > r) return &item;
      last = &item;
    }
    return last;  // r landed exactly on the total
  }

  /// Adds every pair of `from` (nothing when null) to the map `to`; a pair whose key `to`
  /// already holds replaces the old one when `overwriteExisting`, else is skipped.
  template <class To, class From>
  static void AddCollection(To& to, const From* from, bool overwriteExisting) {
    if (!from) return;
    for (const auto& [key, value] : *from) {
      if (overwriteExisting) to.insert_or_assign(key, value);
      else to.emplace(key, value);
    }
  }

  /// The direct child named `name` if there is one, otherwise the first hit of the
  /// same search in each child in order; null when none.
  static engine::SceneObject* FindDeepChild(const engine::SceneObject& parent, std::string_view name);
};

}  // namespace Brindlewick
