// Recording a session and playing it again through the real executable: a window-style
// session (uneven frame times, scripted keys, a swipe and a click) gives the same report
// recorded and replayed, and a replay refuses what it cannot play faithfully.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

struct Outcome {
  int code;
  std::string err;
};

Outcome Zippity(const testsupport::TempDir& dir, const std::string& args, const std::string& environment = "") {
  const std::string command =
      environment + " '" ZP_ZIPPITY_BINARY "' " + args + " >/dev/null 2>'" + dir.File("err") + "' </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::ReadFile(dir.File("err"))};
}

// Passes the terms and the reminder question, starts a run from the menu with Return, steers,
// swipes and clicks; frame times between 5 and 40 ms.
constexpr const char* Script =
    "30 key Return\n110 key Return\n200 key Return\n250 key Left\n300 swipe 0.5 0.6 0.5 0.3\n360 key Right\n"
    "420 key Up\n460 click 0.5 0.5\n560 keydown Left\n580 keyup Left\n";

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir.File("script.txt"), Script);
    const Outcome recorded =
        Zippity(dir, "--headless --seed 3 --test-steps 5:40 --input-script '" + dir.File("script.txt") +
                         "' --frames 1100 --record '" + dir.File("session.rec") + "' --report '" +
                         dir.File("recorded.json") + "' --data-dir '" + dir.File("recorded") + "'");
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    recording = testsupport::ReadFile(dir.File("session.rec"));
  }

  Outcome Replay(const std::string& file, const std::string& dataDir, const std::string& report) {
    return Zippity(dir, "--headless --replay '" + file + "' --report '" + dir.File(report) + "' --data-dir '" +
                            dir.File(dataDir) + "'");
  }

  testsupport::TempDir dir;
  std::string recording;
};

TEST_F(ReplayTest, AReplayedSessionGivesTheRecordedReportByteForByte) {
  // The recording holds the uneven steps and the scripted input with their frames.
  EXPECT_NE(recording.find("\nf 1 "), std::string::npos);
  EXPECT_NE(recording.find("\nk 30 "), std::string::npos);
  EXPECT_NE(recording.find("\np 300 1 "), std::string::npos);
  EXPECT_NE(recording.find("\nend 1100\n"), std::string::npos);

  for (const char* name : {"first", "second"}) {
    SCOPED_TRACE(name);
    const Outcome replayed = Replay(dir.File("session.rec"), std::string(name) + "-data", std::string(name) + ".json");
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(testsupport::ReadFile(dir.File(std::string(name) + ".json")),
              testsupport::ReadFile(dir.File("recorded.json")));
  }
  // In a window the recording, not the window's devices, feeds the game: the same game
  // (the heap figures include the renderer's work there).
  const Outcome windowed = Zippity(dir,
                                   "--replay '" + dir.File("session.rec") + "' --report '" + dir.File("window.json") +
                                       "' --data-dir '" + dir.File("window-data") + "'",
                                   "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(windowed.code, 0) << windowed.err;
  auto play = [](const std::string& report) { return report.substr(report.find("\"enemies\"")); };
  EXPECT_EQ(play(testsupport::ReadFile(dir.File("window.json"))),
            play(testsupport::ReadFile(dir.File("recorded.json"))));

  // The session did play: a run was started and frames of every length ran.
  const std::string report = testsupport::ReadFile(dir.File("recorded.json"));
  EXPECT_NE(report.find("\"runs\": 1"), std::string::npos) << report;
  EXPECT_EQ(report.find("\"maxMs\": 16.6667"), std::string::npos) << report;
}

TEST_F(ReplayTest, AReplayRefusesWhatItCannotPlayTheSame) {
  auto replaced = [this](const std::string& from, const std::string& to) {
    std::string text = recording;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"another version", replaced("\nversion ", "\nversion 0.0.1-"), "was recorded by version 0.0.1-"},
      {"cut short", recording.substr(0, recording.rfind('\n', recording.size() / 2) + 1), "the end line is missing"},
      {"a broken event", replaced("\nk 30 ", "\nk 30 banana "), "line "},
      {"not a replay", "seed 3\n", "not a zippity replay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File("bad.rec"), c.text);
    const Outcome o = Replay(dir.File("bad.rec"), "fresh", "bad.json");
    EXPECT_EQ(o.code, 2) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("bad.rec"), std::string::npos) << o.err;
  }

  // A profile with other progress than the one it started on.
  const std::string coins =
      "sqlite3 '" + dir.File("recorded/prefs.db") + "' \"INSERT OR REPLACE INTO prefs VALUES('Player_Coins', 500)\"";
  ASSERT_EQ(std::system(coins.c_str()), 0);
  const Outcome o = Replay(dir.File("session.rec"), "recorded", "other.json");
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_NE(o.err.find("another profile"), std::string::npos) << o.err;
}

TEST(LastSessionReplayTest, AWindowKeepsItsLastSessionUnlessTheSettingIsOff) {
  testsupport::TempDir dir;
  const std::string data = dir.File("data");
  const std::string window = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
  const std::string run = window +
                          "'" ZP_ZIPPITY_BINARY "' --seed 4 --autopilot --test-steps 10:20 --frames 120 --data-dir '" +
                          data + "' --report '" + dir.File("window.json") + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0);
  const std::string kept = testsupport::ReadFile(data + "/last_session.zpreplay");
  ASSERT_NE(kept.find("zippity-replay 1\n"), std::string::npos);
  EXPECT_NE(kept.find("\nautopilot 1\n"), std::string::npos);
  EXPECT_NE(kept.find("\nend 120\n"), std::string::npos);

  // Played back headless the window's session plays the same game (the heap figures
  // include the renderer's work in a window, so they are left out of the comparison).
  const Outcome replayed = Zippity(dir, "--headless --replay '" + data + "/last_session.zpreplay' --report '" +
                                            dir.File("headless.json") + "' --data-dir '" + dir.File("fresh") + "'");
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  auto play = [](const std::string& report) { return report.substr(report.find("\"autopilot\"")); };
  EXPECT_EQ(play(testsupport::ReadFile(dir.File("headless.json"))),
            play(testsupport::ReadFile(dir.File("window.json"))));

  // With the setting off the window keeps nothing.
  std::filesystem::remove(data + "/last_session.zpreplay");
  const std::string off =
      "sqlite3 '" + data + "/prefs.db' \"INSERT OR REPLACE INTO prefs VALUES('Settings_KeepLastSessionReplay', 0)\"";
  ASSERT_EQ(std::system(off.c_str()), 0);
  ASSERT_EQ(std::system(run.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(data + "/last_session.zpreplay"));
}

}  // namespace
