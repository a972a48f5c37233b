// The zippity executable's answers to bad command lines and a missing display, run as
// a player runs it: the real binary in a child process, its exit code and its output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// What one launch left behind. The exit code starts at -1, which no test here expects, and
// errLines is err split up so that a test can count its lines.
struct Outcome {
  int exitCode = -1;
  std::string out, err;
  std::vector<std::string> errLines;
};

// Each test gets its own temporary directory, but all launches within a test share it: a data
// directory made by one Run is there for the next, while the captured out and err files are
// overwritten each time.
class ZippityExecutable : public ::testing::Test {
 protected:
  /// Runs the game with `args` after `env` (an `env` command's arguments, e.g. "-u DISPLAY").
  Outcome Run(const std::string& args, const std::string& env = "") {
    // env accepts both "-u NAME" and "NAME=value" ahead of the program, and with neither it simply
    // runs it. Input comes from /dev/null, so the child can't wait on a terminal.
    const std::string command = "env " + env + " '" ZP_ZIPPITY_BINARY "' " + args + " >'" + dir.File("out") + "' 2>'" +
                                dir.File("err") + "' </dev/null";
    const int status = std::system(command.c_str());
    Outcome o;
    // A launch ended by a signal gives -1, so a crash can't pass for an expected 0, 1 or 2.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = testsupport::ReadFile(dir.File("out"));
    o.err = testsupport::ReadFile(dir.File("err"));
    std::istringstream lines(o.err);
    // getline drops the line ends, and a final newline adds no extra entry: "message\n" counts as
    // one line.
    for (std::string line; std::getline(lines, line);) o.errLines.push_back(line);
    return o;
  }
  std::string Quoted(const std::string& name) const { return "'" + dir.File(name) + "'"; }

  testsupport::TempDir dir;
};

TEST_F(ZippityExecutable, ABadValueGetsOneLineThatSaysWhatIsWrongAndNoRunStarts) {
  { std::ofstream(dir.File("notes.txt")) << "the player's own notes\n"; }
  fs::create_directory(dir.File("folder"));
  struct Case {
    std::string args;
    std::string says;
  };
  // Each row pairs flags with a fragment of the expected message. Fragments are enough because the
  // full text can hold the temporary directory's path, which isn't fixed. For "notes.txt/saves"
  // the message has to name the file that blocks the path, not the folder below it.
  const Case cases[] = {
      {"--seconds -1", "--seconds: expected 0 or more seconds, not -1"},
      {"--frames -5", "--frames: expected 0 or more frames, not -5"},
      {"--seconds soon", "expected 0 or more seconds, not \"soon\""},
      {"--screenshot-frame 0", "--screenshot-frame: expected 1 or more"},
      {"--window 0x0", "0x0 is too small: the window must be at least 64x64"},
      {"--window 540x40", "the window must be at least 64x64"},
      {"--window wide", "expected WxH, e.g. 540x960, not \"wide\""},
      {"--data-dir " + Quoted("notes.txt"), "notes.txt is a file, not a directory"},
      {"--data-dir " + Quoted("notes.txt/saves"), "notes.txt is a file, not a directory"},
      {"--report " + Quoted("missing/report.json"), "report.json cannot be written: No such file or directory"},
      {"--report " + Quoted("folder"), "folder is a directory, not a file"},
      {"--clock 2026-02-30", "--clock: \"2026-02-30\" is not a date"},
      {"--clock noon", "--clock: expected YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS], not \"noon\""},
      {"--bogus", "--bogus"},
      {"--text-size huge", "--text-size: huge not in {normal,large,larger}"},
      {"--reduced-motion maybe", "--reduced-motion: maybe not in {on,off}"},
      {"--bind-keys jump=W", "--bind-keys: \"jump\" is not an action (up, right, down, left, confirm or back)"},
      {"--bind-keys up=Blah", "--bind-keys: \"Blah\": one or two key names"},
      {"--bind-keys up=F11", "F11 cannot be bound to up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // A long run that must never start: the data directory stays unmade.
    const Outcome o =
        Run("--headless --fixed-step --autopilot --seconds 600 --data-dir " + Quoted("data") + " " + c.args);
    // Bad usage exits with 2, distinct from the 1 that a missing display gives further down.
    EXPECT_EQ(o.exitCode, 2);
    ASSERT_EQ(o.errLines.size(), 1u) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("see zippity --help"), std::string::npos) << o.err;
    EXPECT_LT(o.err.size(), 200u) << "a readable line, not a 300-digit bound";
    EXPECT_TRUE(o.out.empty()) << o.out;
    // The directory is shared by every row, so if one row did create it, the rows after it would
    // fail here as well.
    EXPECT_FALSE(fs::exists(dir.File("data")));
  }
  // The file offered as a data directory keeps its contents, and the absent folder of the report
  // path isn't created.
  EXPECT_EQ(testsupport::ReadFile(dir.File("notes.txt")), "the player's own notes\n");
  EXPECT_FALSE(fs::exists(dir.File("missing")));
}

TEST_F(ZippityExecutable, CheckingTheReportTargetLeavesItAsItWas) {
  { std::ofstream(dir.File("old.json")) << "{}"; }
  // a later flag is wrong: the run never starts, and neither report file is touched
  for (const char* report : {"old.json", "new.json"}) {
    // One target exists and the other doesn't: a writability check that opened the file for
    // writing could empty the first or create the second.
    SCOPED_TRACE(report);
    EXPECT_EQ(
        Run("--headless --data-dir " + Quoted("data") + " --report " + Quoted(report) + " --window 0x0").exitCode, 2);
  }
  EXPECT_EQ(testsupport::ReadFile(dir.File("old.json")), "{}");
  EXPECT_FALSE(fs::exists(dir.File("new.json")));

  // The same target with valid flags must work, which shows that it was the window size that
  // stopped the launches above.
  const Outcome run = Run("--headless --frames 3 --data-dir " + Quoted("data") + " --report " + Quoted("old.json"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(testsupport::ReadFile(dir.File("old.json")).find("\"frames\""), std::string::npos)
      << "the run's report replaces the old one";
}

TEST_F(ZippityExecutable, WithoutADisplayTheGameSaysSoUnlessTheRunNeedsNone) {
  // Removes the variables from the child's environment, so the result doesn't depend on whether
  // the machine running the test has a display.
  const std::string noDisplay = "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY";
  struct Case {
    std::string env, args;
    int exitCode;
  };
  // Keep the failing row first: all rows share one data directory, and the check that nothing was
  // written would trip over what a successful launch leaves there.
  const Case cases[] = {
      {noDisplay, "", 1},
      {noDisplay, "--headless", 0},
      {"-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen", "", 0},  // the user picked a driver
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env + " " + c.args);
    const Outcome o = Run(c.args + " --frames 3 --data-dir " + Quoted("data"), c.env);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    const bool told = o.err.find("no display found: set DISPLAY or WAYLAND_DISPLAY, use SDL_VIDEODRIVER=offscreen, "
                                 "or run with --headless") != std::string::npos;
    // Tests both directions: the message must appear when the launch fails and must be absent when
    // it succeeds.
    EXPECT_EQ(told, c.exitCode != 0) << o.err;
    if (c.exitCode != 0) {
      EXPECT_FALSE(fs::exists(dir.File("data"))) << "nothing is started or written";
    }
  }
}

TEST_F(ZippityExecutable, TheAccessibilityFlagsAreKeptForLaterLaunches) {
  const std::string data = Quoted("data");
  auto number = [&](const char* key) {
    // Opens the game's own preference file anew on each call, after the child has exited. The -1
    // default tells a key that was never saved from a saved 0.
    return engine::PreferenceStore(dir.File("data") + "/prefs.db").GetInt(key, -1);
  };
  auto text = [&](const char* key) {
    return engine::PreferenceStore(dir.File("data") + "/prefs.db").GetString(key, "(none)");
  };
  ASSERT_EQ(Run("--headless --frames 3 --data-dir " + data +
                " --reduced-motion on --colour-blind on --hold-to-steer on --text-size larger --bind-keys up=I,Up "
                "--bind-keys confirm=Tab")
                .exitCode,
            0);
  // Would catch a launch that writes defaults over the saved settings when no flags are given.
  ASSERT_EQ(Run("--headless --frames 3 --data-dir " + data).exitCode, 0);  // a plain start changes nothing
  EXPECT_EQ(number("Settings_ReducedMotion"), 1);
  EXPECT_EQ(number("Settings_ColourBlindPalette"), 1);
  EXPECT_EQ(number("Settings_HoldToSteer"), 1);
  // The size is saved as a number: 2 for "larger" here, 0 for "normal" below.
  EXPECT_EQ(number("Settings_TextSize"), 2);
  EXPECT_EQ(text("Settings_Keys_Up"), "I,Up");
  // Only Tab was given for confirm, yet Space is saved behind it; up was given two keys and keeps
  // exactly those.
  EXPECT_EQ(text("Settings_Keys_Confirm"), "Tab,Space");
  ASSERT_EQ(Run("--headless --frames 3 --data-dir " + data + " --reduced-motion off --text-size normal").exitCode, 0);
  // Expecting 0, not the -1 default, shows that "off" is stored as a value and not by removing the
  // key.
  EXPECT_EQ(number("Settings_ReducedMotion"), 0);
  EXPECT_EQ(number("Settings_TextSize"), 0);
}

}  // namespace
