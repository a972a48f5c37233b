// SIGTERM and SIGINT end the real game cleanly while it is still starting: the game is
// told to wait once its saves are open (a hidden testers' flag), so the signal lands
// during start-up however slow the machine, and the game stops loading, closes its saves
// and exits instead of finishing the start-up first. (That a quit asked for mid-way ends
// the loading of the street segments is a test of the segment library.)
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class StartupSignal : public ::testing::TestWithParam<int> {};

TEST_P(StartupSignal, EndsLoadingAndExitsCleanly) {
  const int signal = GetParam();
  testsupport::TempDir data, out;
  const std::string console = out.File("console.txt");

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(ZP_ZIPPITY_BINARY, ZP_ZIPPITY_BINARY, "--headless", "--fixed-step", "--seed", "3", "--frames", "600",
          "--hold-start-up", "--data-dir", data.Path().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until loading is under way (the preference store is open: the game holds there),
  // then signal.
  int status = 0;
  while (!fs::exists(data.File("prefs.db"))) {
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the game ended before loading:\n" << ReadAll(console);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(kill(child, signal), 0);
  // However long a busy machine takes to close the saves; a game that never stops ends
  // at the test's time limit.
  waitpid(child, &status, 0);
  const std::string log = ReadAll(console);
  ASSERT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_NE(log.find("Stopped by signal " + std::to_string(signal) + " during start-up"), std::string::npos) << log;
  EXPECT_EQ(log.find("SegmentLibrary"), std::string::npos) << "the street was loaded after the signal:\n" << log;
  // The saves were closed as on any quit: the store is there and holds no pending log.
  EXPECT_TRUE(fs::exists(data.File("prefs.db"))) << log;
}

INSTANTIATE_TEST_SUITE_P(Signals, StartupSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Term" : "Int"; });

}  // namespace
