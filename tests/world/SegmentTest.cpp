// Segment text format, counts and the library's load-time checks.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TestSupport.h"
#include "engine/platform/Application.h"
#include "world/segments/SegmentLibrary.h"
#include "world/segments/SegmentTextLoader.h"

namespace {

// Doubles as a search pattern: the error tests find the first row of cells by looking for 27 dots
// together. Parentheses matter, since braces would build a two-character string from 27 and '.'.
const std::string kDotRow(27, '.');

// A well-formed segment text: header, then 32 rows with a few features near the bottom.
std::string SegmentText(const std::string& header = "name: Sample\nlower: Left\nupper: Right\n") {
  std::string text = header;
  for (int i = 0; i < 28; ++i) text += kDotRow + "\n";
  text += "....o......................\n";  // z = 3
  text += "....P..3-..................\n";  // z = 2
  text += "....o......................\n";  // z = 1
  text += ".ooooooooooooo.............\n";  // z = 0
  return text;
}

TEST(SegmentTextTest, ReadsCellsBottomRowFirstAndWritesThemBack) {
  std::string error;
  auto segment = SegmentTextLoader::Parse(SegmentText(), "Sample.seg", "File", error);
  ASSERT_TRUE(segment) << error;
  EXPECT_EQ(segment->Name(), "Sample");
  EXPECT_EQ(segment->LowerTransitionType(), SegmentTransitionType::Left);
  EXPECT_EQ(segment->UpperTransitionType(), SegmentTransitionType::Right);
  EXPECT_EQ(segment->Rows(), 32);
  EXPECT_TRUE((*segment)[Point(1, 0)].isRoad) << "the last line is row 0";
  EXPECT_FALSE((*segment)[Point(0, 0)].isRoad);
  EXPECT_EQ((*segment)[Point(4, 2)].pickup, PickupType::Powerup);
  // The character '3' gives an enemy and a pellet together, while the '-' after it is bare road.
  EXPECT_EQ((*segment)[Point(7, 2)].enemy, EnemyType::ChargeEnemy);
  EXPECT_EQ((*segment)[Point(7, 2)].pickup, PickupType::Pellet);
  EXPECT_EQ((*segment)[Point(8, 2)].pickup, PickupType::None);
  EXPECT_FALSE((*segment)[Point(4, 31)].isRoad);

  const SegmentCounts& counts = segment->Counts();
  // Road is 1 + 3 + 1 + 13 cells from row 3 down to row 0. Sixteen hold a pellet, counting the one
  // under the enemy; the other two are the power-up and the bare '-' cell.
  EXPECT_EQ(counts.roadCount, 18);
  EXPECT_EQ(counts.pelletCount, 16);
  EXPECT_EQ(counts.powerupCount, 1);
  EXPECT_EQ(counts.enemyCount, 1);
  segment->Set({20, 20}, {true, PickupType::Pellet, EnemyType::TeethEnemy});
  EXPECT_EQ(segment->Counts().enemyCount, 2) << "setting a cell invalidates the counts";

  // Runs after the Set above, so the round trip also covers a cell changed in memory.
  auto again = SegmentTextLoader::Parse(SegmentTextLoader::Write(*segment), "Again.seg", "Again", error);
  ASSERT_TRUE(again) << error;
  for (int z = 0; z < 32; ++z)
    for (int x = 0; x < 27; ++x) ASSERT_EQ((*again)[Point(x, z)], (*segment)[Point(x, z)]) << x << "," << z;

  auto unnamed =
      SegmentTextLoader::Parse(SegmentText("// a comment\n\nlower: Full\nupper: Full\n"), "Plain.seg", "Plain", error);
  ASSERT_TRUE(unnamed) << error;
  EXPECT_EQ(unnamed->Name(), "Plain") << "the file's own name stands in";
}

TEST(SegmentTextTest, ErrorsNameFileLineAndColumn) {
  std::string wide = SegmentText();
  wide.replace(wide.find(kDotRow), 27, kDotRow + ".");  // first row one cell too wide
  std::string unknown = SegmentText();
  unknown[unknown.find("P..3") + 2] = 'x';
  std::string shortText = SegmentText();
  // 28 characters are the 27 dots and their newline, so the whole line goes. That leaves 3 + 31 =
  // 34 lines, and the shortage is reported on the last of them.
  shortText.erase(shortText.find(kDotRow), 28);  // one row fewer
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {wide, "Bad.seg:4:28: expected 27 cells in the row, found 28"},
      {unknown, "Bad.seg:33:7: unknown cell character 'x'"},
      {shortText, "Bad.seg:34:1: expected 32 rows of cells, found 31"},
      {SegmentText("name: S\nlower: Diagonal\nupper: Full\n"), "Bad.seg:2:8: unknown transition type \"Diagonal\""},
      {SegmentText("name: S\nlower: Full\n"), "missing header line \"upper: <transition type>\""},
      {SegmentText("name: S\nlower: Full\nupper: Full\ncolour: red\n"), "Bad.seg:4:1: unknown header key \"colour\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SegmentTextLoader::Parse(c.text, "Bad.seg", "Bad", error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

TEST(SegmentLibraryTest, ABadFileIsSkippedAndMissingLowerTypesAreNamed) {
  testsupport::TempDir dir;
  // The temporary stream closes at the end of the statement, so each file is complete before Load
  // reads it.
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir.File(name)) << text; };
  write("a_start.seg", SegmentText("name: Opening\nlower: Start\nupper: Left\n"));
  write("b_left.seg", SegmentText("name: Lane\nlower: Left\nupper: Middle\n"));
  std::string broken = SegmentText("name: Broken\nlower: Middle\nupper: Left\n");
  broken[broken.find("P..3")] = '?';
  write("c_broken.seg", broken);
  write("notes.txt", "not a segment");

  testsupport::LogCapture log;
  SegmentLibrary library;
  const std::vector<std::string> problems = library.Load(dir.Path());
  ASSERT_EQ(library.All().size(), 2u);
  EXPECT_EQ(library.SegmentsWithLower(SegmentTransitionType::Start).front()->Name(), "Opening");
  // One bad file causes both problems: its own parse error, and a gap after Lane, which ends in
  // Middle while only the broken file started there. notes.txt adds neither a segment nor a
  // problem.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("c_broken.seg:33:5: unknown cell character '?'"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("lower transition type Middle"), std::string::npos) << problems[1];
  EXPECT_NE(problems[1].find("Lane"), std::string::npos) << problems[1];
  EXPECT_EQ(log.Errors().size(), 2u) << "each problem is logged once";

  // A quit asked for while the game starts (a signal) ends the loading before the next file.
  engine::Application::Quit();
  SegmentLibrary stopped;
  stopped.Load(dir.Path());
  // The quit request is made through a static call, not on this library, so left in place it would
  // also stop later loads.
  engine::Application::ResetQuit();
  EXPECT_TRUE(stopped.All().empty());

  SegmentLibrary empty;
  const std::vector<std::string> none = empty.Load(dir.File("missing"));
  ASSERT_FALSE(none.empty());
  EXPECT_NE(none.back().find("Start"), std::string::npos) << "a library without a Start segment cannot begin a run";
}

}  // namespace
