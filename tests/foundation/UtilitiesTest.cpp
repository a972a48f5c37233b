// Timer, random picks, collection merging, child search, enumeration lists and
// duration texts.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "foundation/BWExtensions.h"
#include "foundation/DecimalProduct.h"
#include "foundation/Enum.h"
#include "foundation/TimeFormatter.h"
#include "foundation/Timer.h"

using Brindlewick::BWExtensions;

namespace {

// ---- Timer ----

class TimerTest : public ::testing::Test {
 protected:
  // Each listener writes down the state it reads during the call, so "count+" also proves that the
  // timer had already switched when it notified.
  TimerTest() {
    timer.AddCountingListener(
        Callback<>(&counting, [this] { log.push_back(timer.Counting() ? "count+" : "count-"); }));
    timer.AddFlashingListener(
        Callback<>(&flashing, [this] { log.push_back(timer.Flashing() ? "flash+" : "flash-"); }));
  }
  Timer timer;
  std::vector<std::string> log;
  // Only the addresses matter: two separate ints give the two listeners different tokens, and
  // their values are never read.
  int counting = 0, flashing = 0;  // listener tokens
};

TEST_F(TimerTest, CountsDownAndEndsInTheFirstUpdateAfterZero) {
  timer.Set(1.0f, 0.0f, 0.2f);  // no flashing before the very end
  timer.StartCounting();
  EXPECT_EQ(timer.NormalizedTimeLeft(), 1.0f);
  // 0.25 is exact in binary, so four steps use up the 1.0 s exactly. The timer is then at zero but
  // still counting, and the fifth update ends it.
  for (int i = 0; i < 4; ++i) timer.Update(0.25f);
  EXPECT_TRUE(timer.Counting());
  EXPECT_LE(timer.TimeLeft(), 0.0f);
  timer.Update(0.25f);
  EXPECT_FALSE(timer.Counting());
  EXPECT_EQ(timer.TimeLeft(), 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"count+", "count-"}));
}

TEST_F(TimerTest, FlashesInHalfPeriodsFromTheOffset) {
  timer.Set(10.0f, 3.0f, 0.6f);
  timer.StartCounting();
  // Sample the flash state every 0.1 s of the countdown.
  std::string states;
  for (int i = 0; i < 100; ++i) {
    timer.Update(0.1f);
    // Sample i is taken after i + 1 steps, so 68 to 79 cover 6.9 s to 8.0 s, on both sides of the
    // start of flashing with 3 s left.
    if (i >= 68 && i < 80) states += timer.Flashing() ? '1' : '0';
  }
  // Off for the first 7 s, then on 0.3 s, off 0.3 s (float steps may shift an edge).
  EXPECT_EQ(states.substr(0, 2), "00");
  EXPECT_NE(states.find("111000111"), std::string::npos) << states;

  Timer always;
  // With two arguments the second is the flash period, not the offset. A period of 0.2 s is 0.1 s
  // on and 0.1 s off, which is two samples of 0.05 s each: "1100".
  always.Set(1.0f, 0.2f);  // offset +infinity: flashing from the start
  always.StartCounting();
  std::string pattern;
  for (int i = 0; i < 4; ++i) {
    always.Update(0.05f);
    pattern += always.Flashing() ? '1' : '0';
  }
  EXPECT_EQ(pattern, "1100");
}

TEST_F(TimerTest, StoppingWhileFlashingTellsFlashingFirst) {
  timer.Set(1.0f, 0.2f);
  timer.StartCounting();
  timer.Update(0.01f);
  ASSERT_TRUE(timer.Flashing());
  // Cleared so that the log holds only what stopping sends, in its order.
  log.clear();
  timer.ResetCount();
  EXPECT_EQ(log, (std::vector<std::string>{"flash-", "count-"}));
  EXPECT_EQ(timer.TimeLeft(), 0.0f);
  timer.ResetCount();  // already stopped: nothing
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimerTest, RestartAndAddCount) {
  timer.Set(3.0f, 0.0f, 0.2f);
  timer.StartCounting();
  timer.Update(1.0f);
  timer.StartCounting();  // restarts the time, no second notification
  EXPECT_EQ(timer.TimeLeft(), 3.0f);
  EXPECT_EQ(log, std::vector<std::string>{"count+"});

  timer.ResetCount();
  log.clear();
  // The 5 s are not used: the timer starts at its full 3.0 s, not at 5 or 8.
  timer.AddCount(5.0f);  // a stopped timer runs for its full time only
  EXPECT_EQ(log, std::vector<std::string>{"count+"});
  EXPECT_EQ(timer.TimeLeft(), 3.0f);
  timer.Update(2.5f);
  // On a running timer the time is added to what is left: 3.0 - 2.5 + 1.0 = 1.5.
  timer.AddCount(1.0f);
  EXPECT_FLOAT_EQ(timer.TimeLeft(), 1.5f);

  Timer empty;
  EXPECT_EQ(empty.NormalizedTimeLeft(), 0.0f);  // no full time: no division by zero
}

// ---- random picks ----

TEST(RandomPickTest, SelectRandomCoversTheListAndRefusesAnEmptyOne) {
  // A fixed seed makes the draws repeatable, so the outcome does not vary from run to run.
  engine::Random::InitState(7);
  std::vector<int> items{10, 20, 30};
  std::map<int, int> seen;
  for (int i = 0; i < 300; ++i) seen[BWExtensions::SelectRandom(items)]++;
  EXPECT_EQ(seen.size(), 3u);
  std::vector<int> none;
  // Caught by hand rather than with EXPECT_THROW so that the message can be compared too. FAIL()
  // is reached only if nothing was thrown.
  try {
    BWExtensions::SelectRandom(none);
    FAIL() << "expected an error";
  } catch (const IndexOutOfRangeError& e) {
    EXPECT_EQ(e.Message(), "Cannot select a random item from an empty list");
  }
}

TEST(RandomPickTest, WeightedRandomFollowsTheWeights) {
  engine::Random::InitState(11);
  struct Case {
    std::vector<float> weights;
    std::vector<double> expectedShare;
  };
  // Shares are weight over sum: 1 and 3 give 1/4 and 3/4. Two negative weights end in an even
  // split, as all-zero weights do.
  const Case cases[] = {
      {{1.0f, 3.0f}, {0.25, 0.75}},
      {{0.0f, 0.0f, 0.0f}, {1 / 3.0, 1 / 3.0, 1 / 3.0}},  // all zero: uniform
      {{0.0f, 2.0f, 0.0f}, {0.0, 1.0, 0.0}},              // zero weights never win
      {{-1.0f, -1.0f}, {0.5, 0.5}},
  };
  for (const Case& c : cases) {
    std::vector<int> hits(c.weights.size(), 0);
    // Each item is its own position, so the picked value serves directly as an index into weights
    // and hits.
    std::vector<int> indices;
    for (std::size_t i = 0; i < c.weights.size(); ++i) indices.push_back(static_cast<int>(i));
    const int draws = 8000;
    for (int n = 0; n < draws; ++n) {
      int* pick = BWExtensions::WeightedRandom(indices, [&](int i) { return c.weights[static_cast<std::size_t>(i)]; });
      ASSERT_NE(pick, nullptr);
      hits[static_cast<std::size_t>(*pick)]++;
    }
    // Over 8000 draws the standard deviation of a share is at most about 0.0056, so 0.03 leaves
    // more than five of them as margin.
    for (std::size_t i = 0; i < hits.size(); ++i)
      EXPECT_NEAR(hits[i] / double(draws), c.expectedShare[i], 0.03) << "item " << i;
  }
  std::vector<int> none;
  // An empty list gives a null pointer here, where SelectRandom throws, so callers have to test
  // the result.
  EXPECT_EQ(BWExtensions::WeightedRandom(none, [](int) { return 1.0f; }), nullptr);
}

// ---- collections and children ----

TEST(CollectionTest, AddCollectionOverwritesOrKeeps) {
  const std::map<std::string, int> from{{"a", 10}, {"c", 30}};
  std::map<std::string, int> kept{{"a", 1}, {"b", 2}};
  // The flag settles only keys present on both sides: false keeps the target's "a" at 1, true sets
  // it to 10. "c" is added and "b" is left alone either way.
  BWExtensions::AddCollection(kept, &from, false);
  EXPECT_EQ(kept, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 30}}));
  std::map<std::string, int> replaced{{"a", 1}, {"b", 2}};
  BWExtensions::AddCollection(replaced, &from, true);
  EXPECT_EQ(replaced, (std::map<std::string, int>{{"a", 10}, {"b", 2}, {"c", 30}}));
  // A null source adds nothing. The cast is there because a bare nullptr carries no map type.
  BWExtensions::AddCollection(replaced, static_cast<const std::map<std::string, int>*>(nullptr), true);
  EXPECT_EQ(replaced.size(), 3u);
}

TEST(CollectionTest, FindDeepChildPrefersDirectChildrenThenSearchesInOrder) {
  engine::Engine engine;
  using engine::SceneObject;
  SceneObject& root = SceneObject::Create("root");
  SceneObject& a = SceneObject::Create("a", &root);
  // This target lies one level deeper than the one under b, yet it is found first from the root:
  // the search finishes a's subtree before it looks into b's.
  SceneObject& deepTarget = SceneObject::Create("target", &SceneObject::Create("a1", &a));
  SceneObject& b = SceneObject::Create("b", &root);
  SceneObject& shallowInB = SceneObject::Create("target", &b);
  EXPECT_EQ(BWExtensions::FindDeepChild(root, "target"), &deepTarget);  // a's subtree comes first
  EXPECT_EQ(BWExtensions::FindDeepChild(b, "target"), &shallowInB);
  // Added last, so it is Child(2), after a and b. It still wins, because the direct children are
  // checked before any subtree is entered.
  SceneObject::Create("target", &root);
  EXPECT_EQ(BWExtensions::FindDeepChild(root, "target"), &root.Child(2));  // direct child wins
  EXPECT_EQ(BWExtensions::FindDeepChild(root, "missing"), nullptr);
}

// ---- enumerations ----

enum class Pickup { Pellet, Coin, PowerPellet, Count };
// The values have gaps and there is no Count enumerator, so they cannot be derived by counting up
// from zero; the specialization below lists them.
enum class Sparse { One = 1, Five = 5, Nine = 9 };
}  // namespace

// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed around it. It must also come before the first use of Enum<Sparse>.
template <>
struct EnumValues<Sparse> {
  static constexpr std::array values{Sparse::One, Sparse::Five, Sparse::Nine};
};

namespace {
TEST(EnumTest, ListsValuesInDeclarationOrder) {
  // The Count enumerator marks the end and is not itself a value: Pellet, Coin and PowerPellet
  // make 3. As a static_assert, this also requires Count() to work at compile time.
  static_assert(Enum<Pickup>::Count() == 3);
  EXPECT_EQ(Enum<Pickup>::Values()[2], Pickup::PowerPellet);
  static_assert(Enum<Sparse>::Count() == 3);
  EXPECT_EQ(Enum<Sparse>::Values()[1], Sparse::Five);
}

// ---- durations ----

TEST(TimeFormatterTest, WritesTheLargestUnitsUpToTheTermCount) {
  struct Case {
    double seconds;
    int terms;
    const char* expected;
  };
  // Terms run on from the largest unit that is not zero, and a zero unit in between uses one up: 2
  // days and 3 minutes in two terms is "2d 0h". What is left over is cut off, not rounded, so 90
  // minutes in one term is "1h". Negative and infinite input gives "0s".
  const Case cases[] = {
      {3600 + 5 * 60 + 30, 2, "1h 5m"},
      {45, 2, "45s"},
      {2 * 86400 + 3 * 60, 2, "2d 0h"},
      {5 * 60, 2, "5m 0s"},
      {0, 2, "0s"},
      {-10, 2, "0s"},
      {90 * 60, 1, "1h"},
      {86400 + 3661, 4, "1d 1h 1m 1s"},
      {59.9, 2, "59s"},
      {std::numeric_limits<double>::infinity(), 2, "0s"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeFormatter::GetString(c.seconds, c.terms), c.expected) << c.seconds;
}

}  // namespace

TEST(DecimalProductTest, RoundsTheDecimalProductHalvesToEven) {
  struct Case {
    float factor;
    int value;
    int expected;
  };
  // Products beyond int stop at its limits: 1.5 x Max gives Max and -1.5 x Max gives Min. A factor
  // that is NaN or infinite gives 0 instead of a limit.
  constexpr int Max = std::numeric_limits<int>::max();
  constexpr int Min = std::numeric_limits<int>::min();
  // Halves go to the even neighbour: 0.05 x 30 = 1.5 gives 2, 0.05 x 50 = 2.5 also gives 2, and
  // 0.5 x -7 = -3.5 gives -4. Multiplying by the exact value of 0.05f would put 50 just above 2.5
  // and give 3.
  const Case cases[] = {
      // 0.05f is 0.0500000007: taken as 0.05, the halves go to the even neighbour.
      {0.05f, 10, 0},
      {0.05f, 30, 2},
      {0.05f, 50, 2},
      {0.05f, 70, 4},
      {0.05f, 51, 3},
      {0.05f, 49, 2},
      // A factor worked out in floats (0.05 + 0.025) is still the decimal 0.075.
      {0.05f + 0.025f, 20, 2},
      {0.05f + 0.025f, 60, 4},
      {0.25f, 2, 0},
      {0.25f, 6, 2},
      {-0.5f, 3, -2},
      {0.5f, -5, -2},
      {0.5f, -7, -4},
      {1.5f, Max, Max},
      {-1.5f, Max, Min},
      {3e30f, 1, Max},
      {1e-30f, Max, 0},
      {0.0f, Max, 0},
      {2.0f, 0, 0},
      {std::numeric_limits<float>::quiet_NaN(), 10, 0},
      {std::numeric_limits<float>::infinity(), 10, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundedDecimalProduct(c.factor, c.value), c.expected) << c.factor << " x " << c.value;
}
