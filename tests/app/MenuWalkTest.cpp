// A scripted walk through the menu with the real binary, headless: browse the cars, play,
// pause, end the run, back on the menu play again. The same script gives the same
// report, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/ReturningPlayer.h"
#include "tests/support/TestSupport.h"

namespace {

/// The number after `"key": ` in a JSON text (first match), or -1.
long long NumberAfter(const std::string& json, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\": ");
  return at == std::string::npos ? -1 : std::atoll(json.c_str() + at + key.size() + 4);
}

TEST(MenuWalk, BrowsePlayPauseEndAndPlayAgainGiveTheSameReportTwice) {
  testsupport::TempDir dir;
  {
    std::ofstream script(dir.File("walk.txt"));
    script << "# browse: the arrow key, a swipe and the arrow button\n"
              "60 key Right\n"
              "100 swipe 0.8 0.55 0.2 0.55\n"
              "160 click 0.065 0.52\n"
              "200 key Left\n"
              "# play with the car the launch selected, and drive\n"
              "240 key Return\n"
              "340 key Up\n"
              "# pause with the back key, then end the run from the pause screen\n"
              "420 key Escape\n"
              "480 key Escape\n"
              "# back on the menu: play again\n"
              "560 key Return\n";
  }
  std::string reports[2];
  for (int i = 0; i < 2; ++i) {
    const std::string data = dir.File("data" + std::to_string(i));
    testsupport::MakeReturningPlayer(data);  // the launch goes through the splash to the menu
    const std::string report = dir.File("report" + std::to_string(i) + ".json");
    const std::string command =
        "'" ZP_ZIPPITY_BINARY "' --headless --seed 7 --fixed-step --frames 700 --input-script '" +
        dir.File("walk.txt") + "' --data-dir '" + data + "' --report '" + report + "' >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    reports[i] = testsupport::ReadFile(report);
  }
  ASSERT_FALSE(reports[0].empty());
  EXPECT_EQ(reports[0], reports[1]) << "the same walk, the same report";
  EXPECT_EQ(NumberAfter(reports[0], "runs"), 2) << "the first run ended on the pause screen and Play started another";
  EXPECT_EQ(NumberAfter(reports[0], "frames"), 700);
  EXPECT_GT(NumberAfter(reports[0], "Pellet"), 0) << "the car drove";
}

}  // namespace
