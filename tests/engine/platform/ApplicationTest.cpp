/*
 * Checks which addresses the application hands to the desktop's browser opener, and in what form.
 * A small script named xdg-open is placed first on PATH; it writes its arguments to a file that
 * the test then waits for. Refused addresses must leave no such file and one log line each, while
 * an accepted one must arrive unchanged as a single argument. PATH belongs to the whole process,
 * so each test that changes it puts it back.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "tests/support/TestSupport.h"

namespace {

using engine::Application;

// A stand-in xdg-open on PATH that records the arguments it was started with.
class FakeBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string script = dir.File("xdg-open");
    // The script writes the argument count and then one argument per line into a temporary file,
    // and renames it when complete. The polling test therefore never reads a half-written record.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << dir.File("opened.tmp") << "\"\nmv \""
                          << dir.File("opened.tmp") << "\" \"" << dir.File("opened") << "\"\n";
    ::chmod(script.c_str(), 0700);
    const char* path = getenv("PATH");
    savedPath = path ? path : "";
    // The test directory goes in front so that its xdg-open is found first. The rest of PATH stays
    // because the script itself needs mv.
    setenv("PATH", (dir.Path() + ":" + savedPath).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }
  // What the fake browser was given, waiting for it to run: up to `wait` where none
  // should, and however long a busy machine takes to start it where one was started.
  std::string Opened(std::optional<std::chrono::milliseconds> wait = std::nullopt) {
    const auto until = std::chrono::steady_clock::now() + wait.value_or(std::chrono::milliseconds(0));
    // Without a wait the deadline is ignored and the loop ends only when the file appears. With
    // one it gives up at the deadline, and the missing file then reads as an empty string.
    while (!std::filesystem::exists(dir.File("opened")) && (!wait || std::chrono::steady_clock::now() < until))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir.File("opened"));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  testsupport::TempDir dir;
  std::string savedPath;
};

TEST_F(FakeBrowser, RefusesAnythingButHttpAndRunsNothing) {
  testsupport::LogCapture log;
  // Besides other schemes, the list holds addresses with no host, with spaces or a newline, and
  // with a leading dash that a program could take for an option.
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/", "mailto:a@b.c",
                          "http://", "https:///path", " https://example.com", "https://example.com/a b",
                          "https://example.com/\n--help", "-https://example.com", "xdg-open"}) {
    EXPECT_FALSE(Application::OpenUrl(url)) << url;
  }
  EXPECT_EQ(log.Count("Refused to open"), 12);
  EXPECT_EQ(Opened(std::chrono::milliseconds(300)), "");
}

TEST_F(FakeBrowser, OpensAnAddressAsOneArgumentWithoutAShell) {
  // The upper-case scheme must be accepted and passed on as typed. The semicolon, $(), backticks,
  // & and | would be acted on by a shell, so their arrival unchanged shows that none was involved.
  const std::string url = "HTTPS://example.com/help?q=1;touch$(id)&x=`y`|z";
  ASSERT_TRUE(Application::OpenUrl(url));
  // The leading 1 is the argument count, which proves that the address was not split.
  EXPECT_EQ(Opened(), "1\n" + url + "\n");
}

}  // namespace

namespace {

TEST(OpenUrl, WithoutABrowserFailsWithALogLine) {
  testsupport::TempDir empty;
  const char* path = getenv("PATH");
  const std::string savedPath = path ? path : "";
  // PATH now holds nothing but an empty directory, so xdg-open cannot be found even on a machine
  // that has it installed.
  setenv("PATH", empty.Path().c_str(), 1);
  testsupport::LogCapture log;
  EXPECT_FALSE(engine::Application::OpenUrl("https://example.com/"));
  // Restored before the assertions, because a failing ASSERT leaves the test at once and would
  // pass the empty PATH on to later tests.
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("xdg-open"), std::string::npos);
}

}  // namespace
