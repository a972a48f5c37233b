// The main of every benchmark binary: runs the benchmarks, then fails the process when a
// measured loop allocated on the heap.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/support/BenchSupport.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (benchsupport::AnyAllocationFailure()) {
    std::fprintf(stderr, "FAILED: heap allocations in a measured loop (see ALLOCATION FAILURE above)\n");
    return 1;
  }
  return 0;
}
