#pragma once
// Heap allocation counting. Linking a program that calls Allocations::Count() brings in
// a global operator new that counts every allocation (the executable and benchmarks).
#include <cstdint>

namespace engine {

class Allocations {
 public:
  /// Allocations made by this process so far (every thread).
  static std::uint64_t Count();
  /// Allocations made by the calling thread so far: what a frame of the game's thread
  /// allocates, whatever workers (font baking, the preference writer) do meanwhile.
  static std::uint64_t CountOnThisThread();
};

}  // namespace engine
