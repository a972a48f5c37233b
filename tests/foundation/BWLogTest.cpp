// BWLog: line composition on a device and in the editor, the release switch, the
// history, and naming the calling class.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Allocations.h"
#include "engine/core/Log.h"
#include "foundation/BWLog.h"
#include "tests/support/TestSupport.h"

using Brindlewick::BWLog;

namespace {

// The name of this struct is part of the test: BWLog works out the calling class, and the expected
// lines contain "[BWAudioManager]". The surrounding unnamed namespace does not appear in the tag.
struct BWAudioManager {
  // Source line of the latest call in Init() or Warn(), for comparison with the line number in the
  // trace.
  int line = 0;
  void Init() {
    // The + 1 points at the log call on the next line, so nothing may be inserted between the two.
    line = __LINE__ + 1;
    BWLog::Log("BWAudioManager created", "green");
  }
  void Fail(int code) { BWLog::LogError("lost clip", {}), (void)code; }
  void Warn() {
    line = __LINE__ + 1;
    BWLog::LogWarning("bank missing");
  }
  std::string Reported() { return BWLog::CallingClass(); }
  void Formatted() { BWLog::LogFormat("Got Remote Value {0}: {1}", "enemy_spawn_increment", 0.25f); }
};

void FreeFunctionLogs() { BWLog::Log("from nowhere"); }

class BWLogTest : public ::testing::Test {
 protected:
  // BWLog keeps its history, platform and release switch in static state that outlives a test.
  // They are set here and put back in the destructor so that one test does not change the next.
  BWLogTest() {
    BWLog::ClearLogs();
    BWLog::enableOnRelease = true;
  }
  ~BWLogTest() override {
    BWLog::ResetPlatform();
    BWLog::enableOnRelease = true;
  }
  testsupport::LogCapture capture;
  BWAudioManager audio;
};

TEST_F(BWLogTest, OnADeviceOnlyWarningsAndErrorsCarryTheTraceAndNoColour) {
  BWLog::SetPlatform({.inEditor = false, .debugBuild = false});
  std::vector<engine::LogLevel> levels;
  const int listener =
      engine::Log::AddListener([&](engine::LogLevel level, std::string_view) { levels.push_back(level); });
  audio.Init();
  audio.Warn();
  audio.Fail(1);
  // The listener holds a reference to the local vector levels, so it has to be removed before the
  // test returns.
  engine::Log::RemoveListener(listener);
  EXPECT_EQ(levels, (std::vector{engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error}));
  // The history keeps the bare message, while the captured output of a warning or error also
  // carries the trace.
  EXPECT_EQ(BWLog::Logs(), (std::vector<std::string>{"[BWAudioManager] BWAudioManager created",
                                                     "[BWAudioManager] bank missing", "[BWAudioManager] lost clip"}));
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[0], "[BWAudioManager] BWAudioManager created");
  // Fail() ran after Warn() but does not touch audio.line, so the field still holds the line of
  // the warning. The space after the number keeps a longer number with the same leading digits
  // from matching.
  const std::string& warning = capture.Lines()[1];
  const std::string expectedStart =
      "[BWAudioManager] bank missing\n-   [BWAudioManager] Warn() (BWLogTest.cpp) Ln:" + std::to_string(audio.line) +
      " ";
  EXPECT_EQ(warning.substr(0, expectedStart.size()), expectedStart);
  // The trace names the method without its parameters: Fail(int) appears as Fail().
  EXPECT_EQ(capture.Lines()[2].rfind("[BWAudioManager] lost clip\n-   [BWAudioManager] Fail() (BWLogTest.cpp) Ln:", 0),
            0u);
  for (const std::string& line : capture.Lines()) {
    EXPECT_EQ(line.find("<color"), std::string::npos) << line;
    // No made-up frames: nothing without a class past the caller, no unknown file or line.
    EXPECT_EQ(line.find("[NoClass]"), std::string::npos) << line;
    EXPECT_EQ(line.find("(?)"), std::string::npos) << line;
    EXPECT_EQ(line.find("Ln:0 "), std::string::npos) << line;
    EXPECT_NE(line.back(), '\n') << line;
  }
}

TEST_F(BWLogTest, EditorLineWrapsTheMessageInTheColourTagAndHasNoTrace) {
  BWLog::SetPlatform({.inEditor = true, .debugBuild = false});
  audio.Init();
  EXPECT_EQ(capture.Lines(),
            std::vector<std::string>{"[BWAudioManager]  <color=green>BWAudioManager created</color> "});
  // In the editor the history holds the line exactly as written, colour tag included.
  EXPECT_EQ(BWLog::Logs(), capture.Lines());
}

TEST_F(BWLogTest, ReleaseSwitchSilencesOutputButKeepsHistory) {
  BWLog::enableOnRelease = false;
  BWLog::SetPlatform({.inEditor = false, .debugBuild = false});
  audio.Init();
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(BWLog::Logs().size(), 1u);
  BWLog::SetPlatform({.inEditor = false, .debugBuild = true});  // debug builds always write
  // The release switch is still off here, so the one captured line comes from the debug build
  // setting. The earlier call left none.
  audio.Init();
  EXPECT_EQ(capture.Lines().size(), 1u);
}

// Lines written in the middle of play copy into room made at the first line: neither a
// plain nor a formatted line touches the heap, and the history keeps the latest lines.
TEST(BWLogHistoryTest, LinesAfterTheFirstAllocateNothingAndTheHistoryKeepsTheLatest) {
  engine::Log::SetConsoleEnabled(false);
  BWLog::SetPlatform({.inEditor = false, .debugBuild = false});
  BWLog::ClearLogs();
  BWAudioManager audio;
  audio.Init();  // the first plain and the first formatted line make the room
  audio.Formatted();
  // The count is taken after the two warm-up lines, so what they allocate is not charged to the
  // loop.
  const std::uint64_t before = engine::Allocations::CountOnThisThread();
  for (int i = 0; i < 3000; ++i) {
    audio.Init();
    audio.Formatted();
  }
  EXPECT_EQ(engine::Allocations::CountOnThisThread() - before, 0u);
  const std::vector<std::string>& logs = BWLog::Logs();
  ASSERT_GE(logs.size(), 2u);
  // The test logs 2 + 3000 * 2 = 6002 lines, so a history of at most 6000 proves that old ones
  // were discarded.
  EXPECT_LT(logs.size(), 6001u);
  EXPECT_EQ(logs.back(), "[BWAudioManager] Got Remote Value enemy_spawn_increment: 0.25");
  EXPECT_EQ(logs[logs.size() - 2], "[BWAudioManager] BWAudioManager created");
  BWLog::ResetPlatform();
  engine::Log::SetConsoleEnabled(true);
}

TEST_F(BWLogTest, ErrorsFormatsAndFreeFunctions) {
  BWLog::SetPlatform({.inEditor = true, .debugBuild = false});
  audio.Fail(1);
  audio.Formatted();
  FreeFunctionLogs();
  BWLog::LogFormat("broken {3}", 1);  // a bad format keeps the text instead of throwing
  ASSERT_EQ(capture.Errors(), std::vector<std::string>{"[BWAudioManager] lost clip"});
  // Entry 0 is the error from Fail(1); the history follows the order of the calls.
  EXPECT_EQ(BWLog::Logs()[1], "[BWAudioManager] Got Remote Value enemy_spawn_increment: 0.25");
  EXPECT_EQ(BWLog::Logs()[2], "[NoClass] from nowhere");
  // The caller is the class that the TEST_F macro generates from the fixture and test names, so
  // renaming this test changes the expected tag. Searching backwards from position 0 checks just
  // the start of the line, since more text may follow the format.
  EXPECT_EQ(BWLog::Logs()[3].rfind("[BWLogTest_ErrorsFormatsAndFreeFunctions_Test] broken {3}", 0), 0u);
  EXPECT_EQ(audio.Reported(), "[BWAudioManager]");
}

TEST(BWLogClassOfTest, ReadsTheClassOutOfCompilerSignatures) {
  struct Case {
    const char* signature;
    const char* className;
  };
  // These cover what makes a signature hard to split: spaces and commas inside template arguments,
  // a trailing "with" clause, a lambda after the method, and the second pair of parentheses in
  // operator(). With several scopes the innermost one counts, so engine::Log::Info gives Log, and
  // a function without a class gives an empty name.
  const Case cases[] = {
      {"void Game::Die()", "Game"},
      {"static void Brindlewick::BWAudioManager::Init()", "BWAudioManager"},
      {"void Singleton<T>::Register() [with T = Game]", "Singleton"},
      {"std::vector<std::pair<int, int> > Grid::Cells(const std::map<int, int>&) const", "Grid"},
      {"Game::Die()::<lambda()>", "Game"},
      {"bool Filter::operator()(int) const", "Filter"},
      {"Game::Game()", "Game"},
      {"int main()", ""},
      {"void {anonymous}::Helper(int)", ""},
      {"void engine::Log::Info(std::string_view)", "Log"},
  };
  for (const Case& c : cases) EXPECT_EQ(BWLog::ClassOf(c.signature), c.className) << c.signature;
}

}  // namespace
