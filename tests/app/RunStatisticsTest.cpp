// The run statistics through the real executable: the runs of a character, each on its
// own seed, summarised the same way every time; a character that does not exist is named.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

int Simulate(const testsupport::TempDir& dir, const std::string& args, const std::string& out) {
  const std::string command =
      "'" ZP_ZIPPITY_BINARY "' --simulate-runs " + args + " >'" + dir.File(out) + "' 2>'" + dir.File("err") + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunStatisticsTest, RunsOfACharacterAreSummarisedTheSameEveryTime) {
  testsupport::TempDir dir;
  ASSERT_EQ(Simulate(dir, "3 --character Biscuit --seed 11 --jobs 3", "first.json"), 0)
      << testsupport::ReadFile(dir.File("err"));
  ASSERT_EQ(Simulate(dir, "3 --character Biscuit --seed 11 --jobs 2", "second.json"), 0)
      << testsupport::ReadFile(dir.File("err"));
  const std::string summary = testsupport::ReadFile(dir.File("first.json"));
  EXPECT_EQ(summary, testsupport::ReadFile(dir.File("second.json")));
  // Only Biscuit, three runs; its active boost is the power-up that fired.
  EXPECT_NE(summary.find("\"Biscuit\""), std::string::npos) << summary;
  EXPECT_EQ(summary.find("\"Zippy\""), std::string::npos) << summary;
  EXPECT_NE(summary.find("\"runs\": 3"), std::string::npos) << summary;
  for (const char* figure : {"\"score\"", "\"coins\"", "\"seconds\"", "\"enemiesEaten\"", "\"median\"", "\"p90\""})
    EXPECT_NE(summary.find(figure), std::string::npos) << figure;
  EXPECT_NE(summary.find("\"DanceParty\":"), std::string::npos) << summary;

  EXPECT_EQ(Simulate(dir, "1 --character Nobody", "none.json"), 2);
  EXPECT_NE(testsupport::ReadFile(dir.File("err")).find("--character Nobody: no such character"), std::string::npos);
}

}  // namespace
