#pragma once
// Benchmark helpers: heap allocation counting per iteration.
// bench_support provides main(): do not write BENCHMARK_MAIN() in a benchmark file.
// The process exits with code 1 when any AllocationGuard saw an allocation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/core/Allocations.h"

namespace benchsupport {

/// Counts allocations between construction and Finish(); Finish reports them per
/// iteration as the counter "allocs/iter" and fails the benchmark loudly when any
/// allocation happened (the measured loop must not touch the heap after warm-up).
/// True once any guard of this process failed.
bool AnyAllocationFailure();

/// Fails the benchmark loudly for a steady-state rule other than allocations (the
/// process then exits with code 1 as for an allocation).
void FailSteadyState(benchmark::State& state, const std::string& what);

class AllocationGuard {
 public:
  explicit AllocationGuard(benchmark::State& state) : state_(state), start_(engine::Allocations::Count()) {}
  void Finish();

 private:
  benchmark::State& state_;
  std::uint64_t start_;
};

}  // namespace benchsupport
