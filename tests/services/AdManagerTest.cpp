// The rewarded-ad service on its own (no screens): an ad that cannot play fails at once
// and leaves game time and sound as they were; a test ad with no screen to show it is
// one of those; while an ad plays, a second request fails and the first carries on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/TestAdNetwork.h"
#include "foundation/BWPlayerPrefs.h"
#include "services/ads/BWAdManager.h"
#include "services/audio/BWAudioManager.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestSupport.h"

namespace {

using Brindlewick::BWAdManager;
using Outcome = engine::AdNetwork::AdOutcome;

class AdManager : public ::testing::Test {
 protected:
  void SetUp() override {
    Brindlewick::BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
    engine = std::make_unique<engine::Engine>();
    engine->Time().fixedStep = true;
    Brindlewick::BWAudioManager::Init();
    BWAdManager::Init();
  }
  void TearDown() override {
    BWAdManager::Shutdown();
    engine.reset();
    Brindlewick::BWPlayerPrefs::Shutdown();
  }
  void WaitForAd() {
    for (int i = 0; i < 120 && !BWAdManager::IsAdAvailable(); ++i) engine->StepFrames(1);
    ASSERT_TRUE(BWAdManager::IsAdAvailable());
  }
  engine::TestAdNetwork& TestNetwork() {
    return dynamic_cast<engine::TestAdNetwork&>(*BWAdManager::Modules().front());
  }
  // Shows an ad for "Test" and writes down how it ended.
  void Show() {
    BWAdManager::ShowAd(
        "Test", [this] { ended.push_back("success"); },
        [this](std::string_view message) { ended.push_back("failure: " + std::string(message)); },
        [this] { ended.push_back("abort"); });
  }

  testsupport::TempDir data;
  std::unique_ptr<engine::Engine> engine;
  testsupport::RecordingAnalytics analytics;
  std::vector<std::string> ended;
};

TEST_F(AdManager, AnAdThatCannotPlayFailsAtOnceAndLeavesTimeAndSoundAsTheyWere) {
  engine::Time::SetTimeScale(0.5f);
  Show();  // the test network's first ad is still loading
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].rfind("failure: ", 0), 0u) << ended[0];
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);

  engine::AudioSource* effect = Brindlewick::BWAudioManager::Play(
      &engine::AudioSystem::Get().CreateClip("Hum", std::vector<std::int16_t>(10000, 0), 1, 1000), true);
  ASSERT_NE(effect, nullptr);
  WaitForAd();
  Show();  // a test ad, but nothing in this game shows it
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[1], "failure: No screen can show the test ad");
  EXPECT_FALSE(BWAdManager::IsShowingAd());
  EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
  EXPECT_TRUE(effect->IsPlaying()) << "sound resumed";
  EXPECT_TRUE(analytics->Named("ad_complete").empty());

  BWAdManager::Shutdown();
  Show();
  EXPECT_EQ(ended.back(), "failure: There is no ad network");
}

TEST_F(AdManager, WhileAnAdPlaysASecondRequestFailsAndTheFirstCarriesOn) {
  const char token = 0;
  BWAdManager::OnShowTestAd().AddListener(&token, [](engine::TestAdNetwork&) {});  // a screen that shows it
  WaitForAd();
  Show();
  ASSERT_TRUE(BWAdManager::IsShowingAd());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  engine->StepFrames(120);
  EXPECT_EQ(engine::Time::DeltaTime(), 0.0f) << "game time stands still";
  Show();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], "failure: An ad is already playing");
  EXPECT_TRUE(BWAdManager::IsShowingAd());

  TestNetwork().Finish(Outcome::Completed);
  EXPECT_EQ(ended.back(), "success");
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(analytics->Named("ad_complete").size(), 1u);
  EXPECT_EQ(TestNetwork().State(), engine::AdNetwork::AdState::Loading) << "the next ad is on its way";
  BWAdManager::OnShowTestAd().RemoveListener(&token);
}

}  // namespace
