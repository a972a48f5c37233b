// tools/analytics on what the real game writes: a 600 s autopilot run's events give
// a summary that agrees with the run's report, and --plot draws the charts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

// Gives the command's own exit code, or -1 if it didn't exit normally, for example when a signal
// ended it.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AnalyticsTool, SummarisesAnAutopilotRunAndDrawsItsCharts) {
  if (Shell("/usr/bin/python3 -c 'import matplotlib' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-matplotlib is not installed (tools/setup installs it)";
  testsupport::TempDir dir;
  // The single quotes keep a path with spaces as one shell word.
  ASSERT_EQ(Shell("'" ZP_ZIPPITY_BINARY "' --headless --seed 7 --fixed-step --autopilot --seconds 600 --data-dir '" +
                  dir.File("data") + "' --report '" + dir.File("report.json") + "' 2>/dev/null"),
            0);
  const nlohmann::json report = nlohmann::json::parse(testsupport::ReadFile(dir.File("report.json")));
  // The summary prints one total for both causes: 3 by Enemy and 2 by Clouds must read "Runs
  // ended: 5".
  const int deaths = report["play"]["deaths"]["Enemy"].get<int>() + report["play"]["deaths"]["Clouds"].get<int>();
  // Without a death, the comparison below would only be checking a zero.
  ASSERT_GT(deaths, 0);

  ASSERT_EQ(Shell("'" ZP_SOURCE_DIR "/tools/analytics' '" + dir.File("data") + "' --plot '" + dir.File("charts") +
                  "' >'" + dir.File("summary.txt") + "' 2>&1"),
            0)
      << testsupport::ReadFile(dir.File("summary.txt"));
  const std::string summary = testsupport::ReadFile(dir.File("summary.txt"));
  // The newline closes the match, so an expected 5 isn't satisfied by 51.
  EXPECT_NE(summary.find("Runs ended: " + std::to_string(deaths) + "\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Tutorial funnel"), std::string::npos);
  EXPECT_NE(summary.find("median"), std::string::npos);
  EXPECT_NE(summary.find("2027-01-04"), std::string::npos) << "the simulated date of the run";
  for (const char* chart : {"runs.png", "tutorial_funnel.png", "unlocks.png", "per_day.png"}) {
    const std::string path = dir.File("charts/") + chart;
    // file_size throws for a missing file, so a missing chart counts as 0 bytes and fails by name;
    // the 1000-byte floor also rejects an empty one.
    EXPECT_GT(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0u, 1000u) << chart;
  }
}

TEST(AnalyticsTool, AMissingFolderSaysSo) {
  testsupport::TempDir dir;
  // Any failure code passes here; the message check below makes sure it failed for the right
  // reason.
  EXPECT_NE(Shell("'" ZP_SOURCE_DIR "/tools/analytics' '" + dir.File("nothing") + "' >'" + dir.File("out") + "' 2>&1"),
            0);
  EXPECT_NE(testsupport::ReadFile(dir.File("out")).find("does not exist"), std::string::npos);
}

}  // namespace
