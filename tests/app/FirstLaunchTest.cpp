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
  const std::string command = "'" ZP_ZIPPITY_BINARY "' --headless --seed 9 --fixed-step --autopilot --frames 3000 "
                              "--data-dir '" +
                              dir.File("data") + "' --report '" + report + "' >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const nlohmann::json r = nlohmann::json::parse(testsupport::ReadFile(report), nullptr, false);
  ASSERT_TRUE(r.is_object());
  const nlohmann::json& done = r["tutorial"]["completedAtFrame"];
  ASSERT_TRUE(done.is_object()) << r["tutorial"];
  // The run starts as the Main scene comes up, the bot's first move is the first swipe;
  // after the crash it claims the gift, takes the garage button, draws and taps a piece,
  // each step in its turn.
  long long last = 0;
  for (const char* step : {"FirstRun", "FirstSwipe", "FirstGift", "GoToGarage", "FirstDraw", "FirstPiece"}) {
    const long long frame = done.value(step, -1LL);
    EXPECT_GT(frame, last) << step;
    last = frame;
  }
  EXPECT_EQ(r["tutorial"]["stepsCompleted"], 6);
  EXPECT_EQ(r["gacha"]["unlocks"], 1) << "the first draw unlocked the tutorial car";
  EXPECT_EQ(r["rewards"]["coins"]["gifts"], 120) << "the first gift's fixed amount";
}

}  // namespace
