/*
 * Turns a broken steady-state rule into a stderr line, an error on the benchmark and a flag that
 * main reads for its exit code.
 */
#include "bench/support/BenchSupport.h"

#include <cstdio>
#include <string>

namespace benchsupport {
namespace {
// Never reset, so one failure outlasts later benchmarks that pass.
bool g_failed = false;
}

bool AnyAllocationFailure() { return g_failed; }

void FailSteadyState(benchmark::State& state, const std::string& what) {
  g_failed = true;
  std::fprintf(stderr, "STEADY STATE FAILURE: %s\n", what.c_str());
  state.SkipWithError(what.c_str());
}

void AllocationGuard::Finish() {
  // Read first, since the counter entry and strings below may allocate too.
  const std::uint64_t count = engine::Allocations::Count() - start_;
  const double perIteration = state_.iterations() ? static_cast<double>(count) / state_.iterations() : 0.0;
  state_.counters["allocs/iter"] = perIteration;
  // Tests the total, not the rate: 3 allocations over 1000 iterations give 0.003 and still fail.
  if (count != 0) {
    g_failed = true;
    std::fprintf(stderr, "ALLOCATION FAILURE: %llu heap allocations in the measured loop\n",
                 static_cast<unsigned long long>(count));
    state_.SkipWithError(("heap allocations after warm-up: " + std::to_string(count)).c_str());
  }
}

}  // namespace benchsupport
