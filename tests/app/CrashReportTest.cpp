// Crash reports from the real executable: a child that dies on purpose (a null write,
// an abort, an exception no one catches) leaves a report in the data directory with
// what a developer needs and no personal data, and the next start says where it is.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "screens/CrashReportNotice.h"
#include "tests/app/ReturningPlayer.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path().string());
  return files;
}

TEST(CrashReportTest, ACrashLeavesAReportThatTheNextStartNames) {
  struct Case {
    const char* kind;
    int signal;
    const char* what;
  } cases[] = {
      {"segv", SIGSEGV, "what happened: SIGSEGV"},
      {"abort", SIGABRT, "what happened: SIGABRT"},
      {"throw", SIGABRT, "what happened: uncaught exception: std::runtime_error: a crash test at frame 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    testsupport::TempDir home;
    // The data directory lies in the home directory, as it does for a player.
    const std::string data = home.File("data");
    const std::string run = "HOME='" + home.Path() +
                            "' '" ZP_ZIPPITY_BINARY "' --headless --seed 7 --fixed-step --autopilot "
                            "--record '" +
                            home.File("session.rec") + "' --data-dir '" + data + "'";
    const int status = std::system((run + " --crash-test " + c.kind + " --crash-frame 40 >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal)) << status;

    const std::vector<std::string> reports = FilesIn(data + "/crashes");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(".new.txt"), std::string::npos) << reports[0];
    const std::string report = testsupport::ReadFile(reports[0]);
    EXPECT_NE(report.find("version: 0.1.0"), std::string::npos) << report;
    EXPECT_NE(report.find(c.what), std::string::npos) << report;
    EXPECT_NE(report.find("_ZN6engine6Engine4StepEf"), std::string::npos) << report;  // the frame that ran it
    EXPECT_NE(report.find("W: Crashing on purpose (--crash-test " + std::string(c.kind) + ")"), std::string::npos)
        << report;
    EXPECT_EQ(report.find(home.Path()), std::string::npos) << "the home directory shows in\n" << report;
    EXPECT_EQ(fs::status(reports[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // The recording so far plays again up to the crash.
    const std::size_t recording = report.find("zippity-replay 1\n");
    ASSERT_NE(recording, std::string::npos) << report;
    EXPECT_NE(report.find("\nend 40\n", recording), std::string::npos) << report;
    std::ofstream(home.File("so-far.rec")) << report.substr(recording);
    const std::string replay = "'" ZP_ZIPPITY_BINARY "' --headless --replay '" + home.File("so-far.rec") +
                               "' --data-dir '" + home.File("fresh") + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(replay.c_str()), 0);

    // The next start finishes the report (names demangled) and says where it is.
    ASSERT_EQ(std::system((run + " --frames 2 >/dev/null 2>'" + home.File("err") + "'").c_str()), 0);
    const std::vector<std::string> finished = FilesIn(data + "/crashes");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].find(".new."), std::string::npos) << finished[0];
    const std::string final = testsupport::ReadFile(finished[0]);
    EXPECT_NE(final.find("engine::Engine::Step(float)"), std::string::npos) << final;
    // A frame of an internal function gets its name and line (binutils comes with g++).
    if (std::string(c.kind) == "segv") {
      EXPECT_NE(final.find("WriteThroughNull() at CrashTest.cpp:"), std::string::npos) << final;
    }
    const std::string told = testsupport::ReadFile(home.File("err"));
    EXPECT_NE(told.find("a crash report is in ~/data/crashes/" + fs::path(finished[0]).filename().string()),
              std::string::npos)
        << told;
  }
}

TEST(CrashReportTest, TheMainMenuNamesANewReportInAMessageBoxUntilThePlayerHasReadIt) {
  testsupport::TempDir home;
  const std::string data = home.File("data");
  testsupport::MakeReturningPlayer(data);
  const std::string zippity =
      "HOME='" + home.Path() + "' '" ZP_ZIPPITY_BINARY "' --headless --seed 3 --fixed-step --data-dir '" + data + "'";
  ASSERT_NE(std::system((zippity + " --crash-test segv --crash-frame 20 >/dev/null 2>&1").c_str()), 0);
  auto unannounced = [&] {
    engine::PreferenceStore prefs(data + "/prefs.db");
    return prefs.HasKey(CrashReportNotice::UnannouncedKey) ? prefs.GetString(CrashReportNotice::UnannouncedKey)
                                                           : std::string("(none)");
  };

  // A start that ends before anyone reads the box keeps the report for the next one.
  ASSERT_EQ(std::system((zippity + " --frames 150 >/dev/null 2>&1").c_str()), 0);
  const std::string waiting = unannounced();
  EXPECT_NE(waiting.find("~/data/crashes/crash-"), std::string::npos) << waiting;
  EXPECT_NE(waiting.find(".txt"), std::string::npos) << waiting;

  // The box over the menu names it; OK (clicked where the box shows it) and it is told.
  const std::string script = home.File("ok.txt");
  std::ofstream(script) << "120 click 0.315 0.635\n";
  ASSERT_EQ(std::system((zippity + " --frames 200 --input-script '" + script + "' >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(unannounced(), "(none)");
  // ... once: the next start shows no box and the report stays where it was.
  ASSERT_EQ(std::system((zippity + " --frames 150 >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(unannounced(), "(none)");
  EXPECT_EQ(FilesIn(data + "/crashes").size(), 1u);
}

}  // namespace
