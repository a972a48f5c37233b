// The wall clock: the simulated clock of deterministic runs moves with the frames and
// by hand, back as well as forward, and dates given on the command line are read strictly.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"

namespace {

using namespace std::chrono;
using engine::WallClock;

// The choice of clock is global to the process. Each test starts from the same fixed instant, and
// TearDown returns to the system clock so that later tests do not inherit simulated time.
class SimulatedClock : public ::testing::Test {
 protected:
  void SetUp() override { WallClock::UseSimulated(WallClock::DefaultSimulatedStart()); }
  void TearDown() override { WallClock::UseSystem(); }
};

TEST_F(SimulatedClock, MovesWithTheFramesWithoutDriftAndByHand) {
  const auto start = WallClock::Now();
  engine::Engine engine;
  engine.Time().fixedStep = true;
  // The equality below is exact, so rounding each frame is not good enough: 3600 frames of
  // 16,666,667 ns would end 1,200 ns past the minute.
  engine.StepFrames(60 * 60);  // one minute of 1/60 s frames
  EXPECT_EQ(WallClock::Now() - start, minutes{1});
  WallClock::Advance(hours{2});
  EXPECT_EQ(WallClock::Now() - start, hours{2} + minutes{1});
  // The simulated start is 09:00 UTC; two hours by hand and one minute of frames make 11:01.
  EXPECT_EQ(WallClock::FormatUtc(WallClock::Now()), "2027-01-04T11:01:00.000Z");
}

TEST_F(SimulatedClock, SetBackwardsGoesBackAndTheDateFollows) {
  const auto today = WallClock::LocalDate();
  WallClock::Advance(-hours{24 * 3});
  EXPECT_EQ(WallClock::LocalDate(), today - days{3});
  EXPECT_LT(WallClock::Now(), WallClock::DefaultSimulatedStart());
}

TEST(WallClock, SystemClockIsNotMovedByFramesOrByHand) {
  WallClock::UseSystem();
  const auto before = WallClock::Now();
  // While the system clock is in use, Advance must have no effect. The one-minute allowance covers
  // a slow machine and is still far below the 100 hours asked for.
  WallClock::Advance(hours{100});
  const auto after = WallClock::Now();
  EXPECT_LT(after - before, minutes{1});
  EXPECT_NEAR(duration_cast<seconds>(after.time_since_epoch()).count(),
              duration_cast<seconds>(system_clock::now().time_since_epoch()).count(), 2);
}

TEST(WallClock, ParsesDatesAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    const char* utc;  // null: refused
  };
  // Left-out time parts read as zero. The refused values include a day the month lacks, hour 24, a
  // space in place of the T, and a date before 1970.
  const Case cases[] = {
      {"2026-03-01", "2026-03-01T00:00:00.000Z"},
      {"2026-03-01T17:45", "2026-03-01T17:45:00.000Z"},
      {"2026-03-01T17:45:09", "2026-03-01T17:45:09.000Z"},
      {"2026-02-30", nullptr},
      {"2026-03-01T24:00", nullptr},
      {"2026-03-01 17:45", nullptr},
      {"yesterday", nullptr},
      {"", nullptr},
      {"1969-12-31", nullptr},
  };
  for (const Case& c : cases) {
    WallClock::TimePoint at;
    std::string error;
    const bool ok = WallClock::Parse(c.text, at, error);
    EXPECT_EQ(ok, c.utc != nullptr) << c.text;
    if (ok && c.utc) {
      EXPECT_EQ(WallClock::FormatUtc(at), c.utc);
    }
    // Even the empty text must yield an error containing a quote mark, so the message shows that
    // the value was empty.
    if (!ok) {
      EXPECT_NE(error.find('"'), std::string::npos) << "the error quotes the value: " << error;
    }
  }
}

}  // namespace
