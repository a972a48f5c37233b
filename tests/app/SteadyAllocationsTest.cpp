// The long headless run through the real executable, on a new player's profile: the
// tutorial's first run, its first gift, the garage, the draw that unlocks a car, the
// menu's first showing and the runs after it. After warm-up no frame may touch the heap.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

// The integer after "key": in the report's "allocations" object, or -1.
long long AllocationFigure(const std::string& report, const std::string& key) {
  const std::size_t section = report.find("\"allocations\": {");
  if (section == std::string::npos) return -1;
  const std::size_t at = report.find("\"" + key + "\": ", section);
  if (at == std::string::npos) return -1;
  return std::atoll(report.c_str() + at + key.size() + 4);
}

// Runs the game with `options` (and `environment` before it) on a fresh profile in `dir`;
// returns its report, or fails the test with what the game printed.
std::string RunGame(const testsupport::TempDir& dir, const std::string& environment, const std::string& options) {
  const std::string command = environment + " '" ZP_ZIPPITY_BINARY "' " + options + " --data-dir '" +
                              dir.File("data") + "' --report '" + dir.File("report.json") + "' 2>'" + dir.File("err") +
                              "' >/dev/null";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::ReadFile(dir.File("err"));
  return testsupport::ReadFile(dir.File("report.json"));
}

TEST(SteadyAllocations, AFirstLaunchsLongRunAllocatesNothingAfterWarmUp) {
  testsupport::TempDir dir;
  const std::string report = RunGame(dir, "", "--headless --seed 7 --fixed-step --autopilot --seconds 600");
  // The run reaches what used to allocate: a gift, a draw that unlocks a car.
  EXPECT_NE(report.find("\"unlocks\": "), std::string::npos) << report;
  EXPECT_EQ(report.find("\"unlocks\": 0"), std::string::npos) << report;
  EXPECT_GT(AllocationFigure(report, "framesMeasured"), 30000) << report;
  EXPECT_EQ(AllocationFigure(report, "total"), 0) << report;
  EXPECT_EQ(AllocationFigure(report, "maxPerFrame"), 0) << report;
}

// A drawing run on the software driver, off screen: the driver's programs for every set
// of render states, the meshes' GPU copies and the enemy models' material copies are all
// made in the warm-up, so the frames after it (the tutorial's run: enemies spawning, the
// fade, shadows, texts) touch the heap no more than a headless run, and ask the driver
// for no new storage.
TEST(SteadyAllocations, ADrawingRunAllocatesNothingAfterWarmUp) {
  testsupport::TempDir dir;
  const std::string report = RunGame(dir, "SDL_VIDEODRIVER=offscreen",
                                     "--window 540x960 --seed 3 --fixed-step --autopilot --frames 900 --timings");
  if (report.find("\"drawCallsMean\"") == std::string::npos)
    GTEST_SKIP() << "the run drew nothing (no OpenGL through the offscreen video driver)";
  EXPECT_EQ(AllocationFigure(report, "framesMeasured"), 780) << report;
  EXPECT_EQ(AllocationFigure(report, "total"), 0) << report;
  EXPECT_NE(report.find("\"storageRequestsAfterWarmup\": 0"), std::string::npos) << report;
}

}  // namespace
