#pragma once
// Heap allocation counting. Linking a program that calls Allocations::Count() brings in
// a global operator new that counts every allocation (the executable and benchmarks).
#include <cstdint>

namespace engine {

class Allocations {
 public:
  /// Allocations made by this process so far (every thread).
  static std::uint64_t Count();
};

}  // namespace engine
