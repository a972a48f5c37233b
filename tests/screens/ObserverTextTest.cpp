/*
 * Checks the label that turns observable integers into text: digit grouping, placeholders resolved
 * by name, values bound from code, counting towards a new value, and letting go on destruction.
 * The fixture registers Purse by name and puts one in the scene, so "{Purse.Coins}" leads to that
 * live object. Labels bind when they start, which is why a frame is stepped before their text is
 * read. A label bound to a test's local observable is destroyed before that observable goes out of
 * scope.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "foundation/ObservableRegistry.h"
#include "screens/framework/ObserverText.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using Style = ObserverText::TextChangeStyle;

// Coins start above 999, so the grouping comma shows in the expected texts.
struct Purse : Singleton<Purse> {
  Observable<int> coins{1500};
  Observable<int> gems{7};
};

class ObserverTextTest : public screenstest::ScreensFixture {
 protected:
  ObserverTextTest() {
    ObservableRegistry::Register<Purse>("Purse").Property("Coins", &Purse::coins).Property("Gems", &Purse::gems);
    purse = &engine::SceneObject::Create("Purse").AddComponent<Purse>();
  }
  // The registry is reached through static calls and would outlive the fixture, so the name is
  // removed before the next test registers it again.
  ~ObserverTextTest() override { ObservableRegistry::Unregister("Purse"); }
  // `text` is overwritten on each call, so Shown() reads the newest label. The Text component goes
  // on first because ObserverText needs one on its object.
  ObserverText& Label(const char* format = nullptr, Style style = Style::Instant) {
    engine::SceneObject& o = engine::SceneObject::Create("Label", ui);
    text = &o.AddComponent<engine::Text>();
    // the format and style as scene data, bound when the label starts
    return o.AddComponent<ObserverText>(format ? format : "", style);
  }
  std::string Shown() const { return text->GetText(); }

  Purse* purse = nullptr;
  engine::Text* text = nullptr;
};

TEST_F(ObserverTextTest, NumbersAreGroupedInThrees) {
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int. Its
  // negation does not fit either, so formatting cannot rely on flipping the sign in an int.
  const std::pair<int, const char*> cases[] = {{0, "0"},
                                               {999, "999"},
                                               {1000, "1,000"},
                                               {1500, "1,500"},
                                               {1234567, "1,234,567"},
                                               {-12345, "-12,345"},
                                               {2147483647, "2,147,483,647"},
                                               {-2147483647 - 1, "-2,147,483,648"}};
  // One string serves all cases, so each call must replace the old contents, not append to them.
  std::string out;
  for (const auto& [n, expected] : cases) {
    ObserverText::FormatNumber(n, out);
    EXPECT_EQ(out, expected);
  }
}

TEST_F(ObserverTextTest, PlaceholdersNameObservablesAndFollowThem) {
  Label("{Purse.Coins} coins, {Purse.Gems} gems, {Purse.Coins} again");
  engine.StepFrames(1);
  EXPECT_EQ(Shown(), "1,500 coins, 7 gems, 1,500 again");
  // No frame is stepped after this: the text follows the change at once.
  purse->gems.SetValue(8);
  EXPECT_EQ(Shown(), "1,500 coins, 8 gems, 1,500 again");
}

TEST_F(ObserverTextTest, CodeBindsAValueUnderTheWholeFormat) {
  Observable<int> score{1500};
  ObserverText& label = Label();
  // The format is empty, so the bound number alone makes up the whole text.
  label.SetFormatString(score);
  engine.StepFrames(1);
  EXPECT_EQ(Shown(), "1,500");
  score.SetValue(42);
  EXPECT_EQ(Shown(), "42");
  label.SetValue(7);
  EXPECT_EQ(Shown(), "42") << "with a binding the display takes the bound value";
  engine::SceneObject::DestroyImmediate(label.GetSceneObject());  // before `score` goes
}

TEST_F(ObserverTextTest, TheFirstDisplayFromTheSceneTextNeverCounts) {
  // Even with a counting style, the first frame shows the full 1,500 and no number on the way up
  // from 0.
  Label("{Purse.Coins}", Style::Tween);
  engine.StepFrames(1);
  EXPECT_EQ(Shown(), "1,500");
}

TEST_F(ObserverTextTest, CountingFollowsGameTimeOrRealTime) {
  struct Case {
    Style style;
    bool countsWhilePaused;
  };
  for (const Case c : {Case{Style::Tween, false}, Case{Style::TweenUnscaled, true}}) {
    SCOPED_TRACE(static_cast<int>(c.style));
    Observable<int> coins{0};
    ObserverText& label = Label();
    label.SetFormatString(coins);
    label.SetChangeStyle(c.style);
    engine.StepFrames(1);
    // Game time stands still from here, so Tween must stay at 0 while TweenUnscaled moves on. Once
    // the scale is back at 1, 40 more frames, two thirds of a second, are enough for either to
    // reach 1,000.
    engine.Time().timeScale = 0.0f;
    coins.SetValue(1000);
    engine.StepFrames(15);  // a quarter of a second
    const int paused = label.Value().Value();
    if (c.countsWhilePaused) EXPECT_GT(paused, 0);
    else EXPECT_EQ(paused, 0);
    engine.Time().timeScale = 1.0f;
    engine.StepFrames(40);
    EXPECT_EQ(label.Value().Value(), 1000);
    EXPECT_EQ(Shown(), "1,000");
    // The label still observes `coins`, which dies at the end of this pass, so it has to go first.
    engine::SceneObject::DestroyImmediate(label.GetSceneObject());
  }
}

TEST_F(ObserverTextTest, FreezingMidCountLeavesTheNumberWhereItStood) {
  ObserverText& label = Label("{Purse.Coins}", Style::Tween);
  engine.StepFrames(1);
  purse->coins.SetValue(2500);
  // Ten frames leave the count strictly between 1,500 and 2,500, so a freeze that jumped to either
  // end would be caught.
  engine.StepFrames(10);
  const int mid = label.Value().Value();
  ASSERT_GT(mid, 1500);
  ASSERT_LT(mid, 2500);
  label.SetChangeStyle(Style::Frozen);
  engine.StepFrames(60);
  EXPECT_EQ(label.Value().Value(), mid);
  // A frozen label ignores new values too, not just the rest of the count.
  purse->coins.SetValue(9000);
  EXPECT_EQ(label.Value().Value(), mid);
}

TEST_F(ObserverTextTest, AnInstantChangeEndsARunningCount) {
  struct Case {
    const char* name;
    bool backToCounting;  // the coin counter's reset: instant, set, counting again
  };
  for (const Case c : {Case{"switched to instant", false}, Case{"reset and counting again", true}}) {
    SCOPED_TRACE(c.name);
    Observable<int> coins{0};
    ObserverText& label = Label();
    label.SetFormatString(coins);
    label.SetChangeStyle(Style::TweenUnscaled);
    engine.StepFrames(1);
    coins.SetValue(1000);
    engine.StepFrames(5);
    ASSERT_GT(label.Value().Value(), 0) << "the count is under way";
    // The order matters: 200 arrives while the style is Instant and is shown at once. Going back
    // to counting afterwards must neither revive the count to 1,000 nor start a new one.
    label.SetChangeStyle(Style::Instant);
    coins.SetValue(200);
    if (c.backToCounting) label.SetChangeStyle(Style::TweenUnscaled);
    EXPECT_EQ(Shown(), "200");
    engine.StepFrames(60);
    EXPECT_EQ(label.Value().Value(), 200);
    EXPECT_EQ(Shown(), "200") << "the old count must not carry on to 1,000";
    engine::SceneObject::DestroyImmediate(label.GetSceneObject());
  }
}

TEST_F(ObserverTextTest, WithoutBindingsTheFormatShowsAsWritten) {
  ObserverText& label = Label("Ready");
  engine.StepFrames(1);
  EXPECT_EQ(Shown(), "Ready");
  // The format has no placeholder for the 5, so the text stays.
  label.SetValue(5);
  EXPECT_EQ(Shown(), "Ready");
}

TEST_F(ObserverTextTest, BadSceneDataIsLoggedAndTheLabelStaysUsable) {
  testsupport::LogCapture log;
  Label("{Nobody.Coins} and {Purse.Gems}");
  engine.StepFrames(1);
  EXPECT_TRUE(log.Contains("ObserverText on Label"));
  EXPECT_EQ(Shown(), "{Nobody.Coins} and 7") << "the names that resolve still bind";

  // This object has no Text component, and the log names the missing argument as soon as
  // ObserverText is added, with no frame stepped.
  engine::SceneObject& bare = engine::SceneObject::Create("Bare", ui);
  bare.AddComponent<ObserverText>();
  EXPECT_TRUE(log.Contains("Bare: missing argument \"text\""));
}

TEST_F(ObserverTextTest, DestroyingTheLabelStopsObserving) {
  ObserverText& label = Label("{Purse.Coins} {Purse.Gems}");
  engine.StepFrames(1);
  EXPECT_EQ(purse->coins.ObserverCount(), 1u);
  // Both observables drop the label during this call, without waiting for a frame.
  engine::SceneObject::DestroyImmediate(label.GetSceneObject());
  EXPECT_EQ(purse->coins.ObserverCount(), 0u);
  EXPECT_EQ(purse->gems.ObserverCount(), 0u);
}

}  // namespace
