// Scripted input: parsing errors name the line; events reach engine::Input on their frames.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"

using engine::Input;
using engine::KeyCode;

// Checks the text inputs that drive the game without a player. Bad scripts must fail in Parse with
// a message that points to the line, and a good one is then fed frame by frame and observed
// through the static state of engine::Input. Command line flags are checked by the number
// ParseCommandLine returns and the options it fills.
TEST(InputScriptTest, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"10 key Up\n12 key Sideways\n", "demo.txt, line 2: unknown key \"Sideways\""},
      {"# comment\n\nclick 1 2\n", "line 3: expected a frame number first"},
      {"0 key Up\n", "line 1: frames count from 1"},
      {"5 jump\n", "line 1: unknown command \"jump\""},
      {"5 click 0.5\n", "line 1: click needs x and y"},
      {"5 key Up now\n", "line 1: unexpected \"now\""},
      // Sizes that would allocate without bound or overflow the frame counter.
      {"1 key Up\n5 swipe 0 0 1 1 100000000000\n", "line 2: a swipe lasts at most 3600 frames"},
      {"9223372036854775807 key Up\n", "line 1: frame 9223372036854775807 is past the last frame"},
      {"99999999999999999999 quit\n", "line 1: the frame number is out of range"},
      {"5 swipe 0 0 1 1 6 junk\n", "line 1: unexpected \"junk\""},
      {"5 swipe 0 0 1 1 6frames\n", "line 1: the swipe's length must be a number of frames, not \"6frames\""},
      {"5 swipe 0 0 1 1 -1\n", "line 1: a swipe lasts at least one frame"},
      {"5 click 2 0.5\n", "line 1: click positions are fractions of the screen"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "demo.txt", error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(InputScriptTest, KeysAndSwipesArriveOnTheirFrames) {
  engine::Engine engine;
  // Script positions are fractions of this screen: y 0.5 becomes 1000 and 0.25 becomes 500.
  Input::SetScreen({1000.0f, 2000.0f}, 0.0f);
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("2 key Left\n3 swipe 0.5 0.5 0.5 0.25 2\n9 quit\n", "s", error)) << error;
  std::vector<std::string> seen;
  bool running = true;
  for (long long frame = 1; frame <= 9 && running; ++frame) {
    Input::BeginFrame();
    // Feed runs after BeginFrame and before the queries, so an event is seen on the very frame it
    // is written for. It returns false at the quit on frame 9, and the rest of that pass still
    // runs.
    running = script.Feed(frame);
    if (Input::GetKeyDown(KeyCode::LeftArrow)) seen.push_back(std::to_string(frame) + " left down");
    if (Input::GetKeyUp(KeyCode::LeftArrow)) seen.push_back(std::to_string(frame) + " left up");
    if (Input::PointerDown())
      seen.push_back(std::to_string(frame) + " pointer down " + std::to_string(int(Input::PointerPosition().y)));
    if (Input::PointerUp())
      seen.push_back(std::to_string(frame) + " pointer up " + std::to_string(int(Input::PointerPosition().y)));
  }
  EXPECT_FALSE(running);
  // A key is down on its frame and up on the next. The swipe of length 2 goes down on frame 3 and
  // lifts on frame 6, with frames 4 and 5 between.
  EXPECT_EQ(seen, (std::vector<std::string>{"2 left down", "3 left up", "3 pointer down 1000", "6 pointer up 500"}));
}

TEST(CommandLineTest, WrongFlagsExitWithTwoAndGoodOnesParse) {
  const char* bad[][3] = {
      {"zippity", "--bogus", nullptr}, {"zippity", "--frames", "-3"}, {"zippity", "--window", "tall"}};
  for (auto& argv : bad) {
    CommandLine options;
    // A null third entry marks a row with only two arguments.
    int argc = argv[2] ? 3 : 2;
    // Keeps the expected complaints out of the test output; each capture must be ended before the
    // next one starts.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ParseCommandLine(argc, const_cast<char**>(argv), options), 2) << argv[1];
    testing::internal::GetCapturedStderr();
  }
  const char* good[] = {"zippity", "--headless", "--seed", "7", "--fixed-step", "--frames", "600", "--report", "-"};
  CommandLine options;
  // -1 means there is no exit code and the program goes on; 9 is the number of entries in good.
  EXPECT_EQ(ParseCommandLine(9, const_cast<char**>(good), options), -1);
  EXPECT_TRUE(options.headless);
  // A seed that was not parsed reads as 0 and fails the comparison.
  EXPECT_EQ(options.seed.value_or(0), 7u);
  EXPECT_EQ(options.frames, 600);
  EXPECT_EQ(options.report, "-");
}
