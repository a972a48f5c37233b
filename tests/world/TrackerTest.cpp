#include <gtest/gtest.h>

#include "tests/world/GameTestFixture.h"

using gametest::MakeSegment;
using gametest::OpenRoad;
using gametest::Session;

TEST(TrackerTest, NamesTheSegmentUnderARowAndForgetsSegmentsFarBehind) {
  Session session;
  session.Begin();
  SegmentTracker& tracker = *session.tracker;
  tracker.OnGameReset();
  tracker.AddSegment(0, 32, "A");
  tracker.AddSegment(32, 40, "B");
  tracker.AddSegment(40, 72, "C");
  struct Case {
    int row;
    std::string_view name;
  };
  for (const Case& c :
       {Case{0, "A"}, Case{31, "A"}, Case{32, "B"}, Case{39, "B"}, Case{71, "C"}, Case{72, ""}, Case{-1, ""}})
    EXPECT_EQ(tracker.GetSegmentAtPosition(c.row), c.name) << "row " << c.row;
  EXPECT_EQ(tracker.CurrentSegment(), "A");  // the car stands on row 6

  // Entries go only when a segment is added and once they ended 38 rows behind the car.
  session.car->GetTransform().SetLocalPosition(engine::Vector3(13.0f, 0.0f, 77.0f));
  EXPECT_EQ(tracker.Count(), 3);
  tracker.AddSegment(72, 104, "D");
  ASSERT_EQ(tracker.Count(), 3);  // A ended at 32 <= 77 - 38; B ended at 40 > 39
  EXPECT_EQ(tracker.Entry(0).name, "B");
  EXPECT_EQ(tracker.Entry(2).Height(), 32);
  EXPECT_EQ(tracker.CurrentSegment(), "D");
}

TEST(TrackerTest, TheSessionRecordsEverySegmentItAppliesAndForgetsThemOnReset) {
  Session session;
  Game& game = session.Activate();
  game.Layout().Segments().Add(
      MakeSegment("First", SegmentTransitionType::Start, SegmentTransitionType::Full, 32, OpenRoad));
  game.Layout().Segments().Add(
      MakeSegment("Next", SegmentTransitionType::Full, SegmentTransitionType::Full, 20, OpenRoad));
  session.engine.StepFrames(1);
  EXPECT_EQ(session.tracker->CurrentSegment(), "First");
  session.MoveCarTo(40);
  EXPECT_EQ(session.tracker->CurrentSegment(), "Next");
  EXPECT_EQ(session.tracker->PlayerPosition(), 40);

  game.Clear();
  EXPECT_EQ(session.tracker->Count(), 0);
  EXPECT_EQ(session.tracker->CurrentSegment(), "");  // nothing until a segment is applied
  game.InitializeGame();
  session.engine.StepFrames(1);
  EXPECT_EQ(session.tracker->CurrentSegment(), "First");
}

TEST(TrackerTest, AHistoryOfTinySegmentsKeepsTheNewestWhenFull) {
  Session session;
  session.Begin();
  SegmentTracker& tracker = *session.tracker;
  tracker.OnGameReset();
  for (int i = 0; i < SegmentTracker::Capacity + 5; ++i) tracker.AddSegment(i, i + 1, i % 2 ? "odd" : "even");
  EXPECT_EQ(tracker.Count(), SegmentTracker::Capacity);
  EXPECT_EQ(tracker.Entry(tracker.Count() - 1).start, SegmentTracker::Capacity + 4);
}

// The labels are a tester's aid: without debug mode the tracker switches itself off,
// yet keeps the history that a run's end is reported with.
TEST(TrackerTest, TheOverlayRunsOnlyInDebugModeAndTheHistoryAlways) {
  for (bool debug : {true, false}) {
    Session session;
    Game::RequestDebugMode(debug);
    Game::Init();
    session.Begin();
    EXPECT_EQ(session.tracker->Enabled(), debug);
    session.tracker->OnGameReset();
    session.tracker->AddSegment(0, 32, "A");
    EXPECT_EQ(session.tracker->CurrentSegment(), "A");
    Game::RequestDebugMode(false);
    Game::Init();
  }
}
