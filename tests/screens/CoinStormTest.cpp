// The coin storm of the shipped Main scene: how many coins fly, where to, how long it
// takes, what they look like and that a paused game does not hold it up.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Poolable.h"
#include "screens/kit/CoinStorm.h"
#include "services/audio/BWAudioManager.h"
#include "tests/screens/MenuSceneFixture.h"

namespace {

class CoinStormRun : public screenstest::MenuScene {
 protected:
  CoinStormRun() { run.Step(30); }  // the menu has finished popping in: its elements stand still
  CoinStorm& Storm() { return *CoinStorm::Instance(); }
  /// The coins on the screen now (the templates are never shown).
  std::vector<Poolable*> Flying() {
    std::vector<Poolable*> coins;
    engine::SceneObject& self = Storm().GetSceneObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i)
      if (Poolable* coin = self.Child(i).GetComponent<Poolable>(); coin && self.Child(i).ActiveSelf())
        coins.push_back(coin);
    return coins;
  }
  /// Runs a storm from the car's name to the menu's coin counter.
  void Run(int coins, bool bonus = true) {
    Storm().RunCoinStorm(
        coins, Find("CarName"), Find("CoinBar"), [this] { ++completed; }, bonus);
  }
  engine::Vector2 Centre(std::string_view name) { return engine::RectTransform::Of(Find(name)).Rect().Center(); }

  int completed = 0;
};

TEST_F(CoinStormRun, AThirdOfTheCoinsFlyUpToTenAndTheLastLandsOnTime) {
  struct Case {
    int given;
    int flying;
    int framesToLand;  // 0.1 s apart, 0.3 s each, on 60 frames a second
  };
  for (const Case c : {Case{25, 8, 60}, Case{1000, 10, 72}, Case{2, 0, 0}}) {
    SCOPED_TRACE(c.given);
    completed = 0;
    Run(c.given);
    const std::vector<Poolable*> coins = Flying();
    ASSERT_EQ(static_cast<int>(coins.size()), c.flying);
    for (Poolable* coin : coins) {
      EXPECT_EQ(coin->GetTransform().LocalScale().x, 0.0f) << "each pops in at its turn";
      EXPECT_EQ(engine::RectTransform::Of(coin->GetSceneObject()).AnchoredPosition(), Centre("CarName"))
          << "from the middle of the start (the storm covers the canvas)";
    }
    if (c.flying > 0) {
      run.Step(c.framesToLand - 2);
      EXPECT_EQ(completed, 0) << "still flying";
      EXPECT_FALSE(Flying().empty());
    }
    run.Step(4);
    EXPECT_EQ(completed, 1) << "the delegate runs once, even when no coin flies";
    EXPECT_TRUE(Flying().empty()) << "every coin is back in the pool";
    for (Poolable* coin : coins) {
      const engine::Vector2 landed = engine::RectTransform::Of(coin->GetSceneObject()).AnchoredPosition();
      EXPECT_NEAR(landed.x, Centre("CoinBar").x, 0.01f);
      EXPECT_NEAR(landed.y, Centre("CoinBar").y, 0.01f);
    }
  }
}

TEST_F(CoinStormRun, BonusStormsMixInPurpleCoinsPlainOnesNeverDo) {
  auto purpleAmong = [this](bool bonus) {
    int purple = 0;
    for (int storm = 0; storm < 3; ++storm) {
      Run(30, bonus);
      for (Poolable* coin : Flying()) {
        EXPECT_TRUE(coin->Template() == Storm().coinPoolable || coin->Template() == Storm().coinPurplePoolable);
        if (coin->Template() == Storm().coinPurplePoolable) ++purple;
      }
      run.Step(80);
    }
    return purple;
  };
  EXPECT_EQ(purpleAmong(false), 0);
  const int purple = purpleAmong(true);
  EXPECT_GT(purple, 5) << "six coins in ten are purple";
  EXPECT_LT(purple, 30);
}

TEST_F(CoinStormRun, EachCoinChimesTheNextNoteFromTheFirstAgainInEveryStorm) {
  // The storm's chimes heard over its first half second, in the order they began.
  auto chimes = [this] {
    std::vector<std::string> heard;
    for (int frame = 0; frame < 30; ++frame) {
      run.Step(1);
      for (engine::AudioSource* source : Brindlewick::BWAudioManager::AudioSources()) {
        if (!source->IsPlaying() || !source->Clip()) continue;
        const std::string& name = source->Clip()->Name();
        if (name.rfind("coin_storm_", 0) == 0 && std::find(heard.begin(), heard.end(), name) == heard.end())
          heard.push_back(name);
      }
    }
    return heard;
  };
  const std::vector<std::string> firstFour{"coin_storm_1", "coin_storm_2", "coin_storm_3", "coin_storm_4"};
  for (int storm = 0; storm < 2; ++storm) {
    Run(12);
    EXPECT_EQ(chimes(), firstFour) << "storm " << storm;
    run.Step(120);  // every chime has died away
  }
}

TEST_F(CoinStormRun, PlaysWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0.0f);
  Run(1000);
  run.Step(76);
  ASSERT_EQ(engine::Time::TimeScale(), 0.0f) << "still paused";
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(Flying().empty());
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
