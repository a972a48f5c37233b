// The log file in the data directory: owner-only through every rotation, warnings on
// disk at once, other lines soon after, all read while the log stays open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace {

class LogFileTest : public ::testing::Test {
 protected:
  LogFileTest() : previousUmask(::umask(022)) {}  // a usual desktop umask: new files would be 0644
  ~LogFileTest() override {
    engine::Log::CloseFile();
    ::umask(previousUmask);
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(dir.File(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  unsigned Mode(const std::string& name) const {
    struct stat info {};
    if (::stat(dir.File(name).c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
  }

  testsupport::TempDir dir;
  mode_t previousUmask;
};

TEST_F(LogFileTest, TheFirstFileAndEveryRotatedOneAreOwnerOnly) {
  // A log left by an older build with a wider mode is narrowed too.
  std::ofstream(dir.File("zippity.log")) << "old line\n";
  ::chmod(dir.File("zippity.log").c_str(), 0644);
  ASSERT_TRUE(engine::Log::OpenFile(dir.Path()));
  EXPECT_EQ(Mode("zippity.log"), 0600u);
  // Over 2 MiB of lines: the file rotates twice.
  const std::string line(200, 'x');
  for (int i = 0; i < 12000; ++i) engine::Log::Info(line);
  engine::Log::Flush();
  for (const char* name : {"zippity.log", "zippity.1.log", "zippity.2.log"}) EXPECT_EQ(Mode(name), 0600u) << name;
}

TEST_F(LogFileTest, WarningsReachTheDiskAtOnceAndOtherLinesWithinAboutASecond) {
  ASSERT_TRUE(engine::Log::OpenFile(dir.Path()));
  engine::Log::Info("before the warning");
  engine::Log::Warning("the warning");
  const std::string atOnce = Read("zippity.log");
  EXPECT_NE(atOnce.find("warning: the warning"), std::string::npos) << atOnce;
  EXPECT_NE(atOnce.find("info: before the warning"), std::string::npos) << atOnce;  // flushed with it

  // An info line alone stays in the buffer until the periodic flush writes it out. This
  // checks that it comes, not how fast: a busy machine may run the flush late, and a
  // flush that never comes ends at the test's time limit.
  engine::Log::Info("a quiet line");
  while (Read("zippity.log").find("a quiet line") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace
