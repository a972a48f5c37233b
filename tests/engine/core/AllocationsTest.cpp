// The heap counter the run report and the benchmarks read.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Allocations.h"

namespace {

// A frame's figure counts the game's thread only: a worker allocating meanwhile (fonts
// baking, the preference writer) must not make two runs of one game report differently.
TEST(AllocationsTest, AWorkersAllocationsCountForTheProcessButNotForTheCallingThread) {
  constexpr int WorkerAllocations = 1000;
  const std::uint64_t processBefore = engine::Allocations::Count();
  const std::uint64_t threadBefore = engine::Allocations::CountOnThisThread();
  std::thread worker([] {
    std::vector<std::unique_ptr<int>> kept;
    kept.reserve(WorkerAllocations);
    for (int i = 0; i < WorkerAllocations; ++i) kept.push_back(std::make_unique<int>(i));
  });
  worker.join();
  EXPECT_GE(engine::Allocations::Count() - processBefore, static_cast<std::uint64_t>(WorkerAllocations));
  // Starting the thread itself allocates a little on this one.
  EXPECT_LT(engine::Allocations::CountOnThisThread() - threadBefore, 10u);

  const std::uint64_t mine = engine::Allocations::CountOnThisThread();
  auto kept = std::make_unique<std::vector<int>>(64);
  EXPECT_GE(engine::Allocations::CountOnThisThread() - mine, 2u) << "the vector and its storage";
  EXPECT_EQ(kept->size(), 64u);
}

}  // namespace
