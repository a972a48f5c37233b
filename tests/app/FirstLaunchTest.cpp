// A new install with the real binary, headless: the autopilot, as a new player, is led
// through the tutorial from the terms of use on, and the report says when each step
// was done.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

TEST(FirstLaunch, TheAutopilotIsLedThroughTheTutorialAndTheReportSaysWhen) {
  testsupport::TempDir dir;
  const std::string report = dir.File("report.json");
  const std::string command = "'" ZP_ZIPPITY_BINARY "' --headless --seed 7 --fixed-step --autopilot --frames 400 "
                              "--data-dir '" +
                              dir.File("data") + "' --report '" + report + "' >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const nlohmann::json r = nlohmann::json::parse(testsupport::ReadFile(report), nullptr, false);
  ASSERT_TRUE(r.is_object());
  const nlohmann::json& done = r["tutorial"]["completedAtFrame"];
  ASSERT_TRUE(done.is_object()) << r["tutorial"];
  EXPECT_EQ(r["autopilot"]["menuPlays"], 0) << "no menu on the first launch: the run started by itself";
  // the run starts as the Main scene comes up, and the bot's first move is the first swipe
  const long long run = done.value("FirstRun", -1LL), swipe = done.value("FirstSwipe", -1LL);
  EXPECT_GT(run, 0);
  EXPECT_GT(swipe, run);
  EXPECT_EQ(r["tutorial"]["stepsCompleted"], 2);
}

}  // namespace
