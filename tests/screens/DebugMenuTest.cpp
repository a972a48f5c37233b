// The testers' menu over the main menu of the shipped Main scene, used as a tester
// uses it: presses and releases of the pointer at each button's place through
// engine::Input, which the debug overlay (headless here) hands to its buttons. The game
// area is set to two sizes; the buttons scale with its height.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugOverlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/BWExtensions.h"
#include "foundation/BWPlayerPrefs.h"
#include "progression/PlayerManager.h"
#include "screens/ads/TestAdPanel.h"
#include "screens/debug/MainMenuDebug.h"
#include "screens/framework/MessagePanel.h"
#include "screens/gacha/GachaPurchasePanel.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/settings/SettingsPanel.h"
#include "screens/splash/TOS.h"
#include "services/ads/AdTestSuite.h"
#include "services/ads/BWAdManager.h"
#include "services/audio/BWAudioManager.h"
#include "tests/screens/MenuSceneFixture.h"
#include "tests/support/RecordingAnalytics.h"
#include "world/Game.h"

namespace {

using engine::Vector2;

MainMenuPanel& Menu() { return *PanelManager::Instance()->GetPanel<MainMenuPanel>(); }
std::string TextValue(const engine::AnalyticsDetails& details, std::string_view key) {
  const engine::AnalyticsDetails::Entry* e = details.Find(key);
  return e ? engine::AnalyticsDetails::ValueText(*e) : "<none>";
}

// What has to be in place before the Main scene loads: the game area's size (a window
// would set it), debug mode as --debug asks for it, the headless overlay and the ad
// service as the game's start-up makes them.
struct DebugLaunch : ::testing::WithParamInterface<Vector2> {
  explicit DebugLaunch(bool debug, Vector2 screen) {
    engine::Input::SetScreen(screen, 0.0f);
    Game::RequestDebugMode(debug);
  }
  ~DebugLaunch() {
    Game::RequestDebugMode(false);
    engine::Input::SetScreen({1080.0f, 1920.0f}, 0.0f);
  }
};

class DebugMenuScene : public DebugLaunch, public screenstest::MenuScene {
 protected:
  explicit DebugMenuScene(bool debug = true, Vector2 screen = {540.0f, 960.0f}) : DebugLaunch(debug, screen) {
    engine::DebugOverlay::InstallHeadless();
    Brindlewick::BWAdManager::Init();
  }
  ~DebugMenuScene() override {
    engine::DebugOverlay::Shutdown();
    Brindlewick::BWAdManager::Shutdown();
  }

  /// The centre of the button at `x`, `y` of the 960-unit layout, in game-area pixels.
  static Vector2 ButtonCentre(float x, float y) {
    const Vector2 screen = engine::Input::ScreenSize();
    const float k = screen.y / 960.0f;
    return Vector2(x + 37.5f, y + 25.0f) * k;
  }
  /// W of the layout: the game area's width in its units.
  static float LayoutWidth() {
    const Vector2 screen = engine::Input::ScreenSize();
    return screen.x * 960.0f / screen.y;
  }
  /// A tester's tap at a point of the game area, then `settle` frames.
  void TapAt(Vector2 at, int settle = 2) {
    Pointer(PointerStep::Move, at);
    Pointer(PointerStep::Down, at);
    Pointer(PointerStep::Up, at);
    run.Step(settle);
  }
  void Tap(float x, float y, int settle = 2) { TapAt(ButtonCentre(x, y), settle); }

  /// A tap on the test ad's close button.
  void CloseAd() {
    engine::SceneObject* close = Brindlewick::BWExtensions::FindDeepChild(Find("TestAdPanel"), "CloseButton");
    ASSERT_NE(close, nullptr);
    TapAt(ScreenPoint(*close));
  }
  /// A corner of an element in game-area pixels ({0, 1}: its top-left).
  engine::Vector2 ScreenCorner(std::string_view name, Vector2 corner) {
    engine::SceneObject& element = Find(name);
    engine::SceneObject* root = &element;
    while (root->Parent()) root = root->Parent();
    const engine::UiRect r = engine::RectTransform::Of(element).Rect();
    return root->GetComponent<engine::Canvas>()->CanvasToScreen({r.x + r.width * corner.x, r.y + r.height * corner.y});
  }
  int Coins() { return PlayerManager::Instance()->PlayerCoins().Value(); }
  MessagePanel& Box() { return *PanelManager::Instance()->GetPanel<MessagePanel>(); }
  TestAdPanel& AdScreen() { return *Find("TestAdPanel").GetComponent<TestAdPanel>(); }
  void WaitForAd() {
    for (int i = 0; i < 240 && !Brindlewick::BWAdManager::IsAdAvailable(); ++i) run.Step(1);
    ASSERT_TRUE(Brindlewick::BWAdManager::IsAdAvailable()) << "the test network loads an ad within a second";
  }
  /// The "Watch Ad" button.
  void WatchAd(int settle = 2) { Tap(LayoutWidth() - 110.0f, 288.0f, settle); }
};

class DebugMenuOff : public DebugMenuScene {
 protected:
  DebugMenuOff() : DebugMenuScene(false) {}
};

TEST_F(DebugMenuOff, OutsideDebugModeThereIsNoMenuAndItsPlacesAreTheInterfaces) {
  EXPECT_FALSE(Find("MainMenuPanel").GetComponent<MainMenuDebug>()->Enabled());
  const int coins = Coins();
  Tap(15.0f, 192.0f);  // where "Add 100 Coins" would be
  EXPECT_EQ(Coins(), coins);
  EXPECT_FALSE(engine::DebugOverlay::CoversPoint(ButtonCentre(15.0f, 192.0f)));
}

// Every button at its place for a game area of each size; each action seen where it
// lands. "Disable Debug Mode" goes last: afterwards the menu is gone for good.
class DebugMenuSizes : public DebugMenuScene {
 protected:
  DebugMenuSizes() : DebugMenuScene(true, GetParam()) {}
};

TEST_P(DebugMenuSizes, EachButtonActsWhereItIsDrawn) {
  ASSERT_NE(Active<MainMenuPanel>(), nullptr);
  const float w = LayoutWidth();
  CharacterManager& characters = Characters();
  const auto& list = characters.Characters();
  auto level = [&](std::size_t i) { return list[i]->Level().Value(); };

  const int coins = Coins();
  Tap(15.0f, 192.0f);
  EXPECT_EQ(Coins(), coins + 100) << "Add 100 Coins";

  const int selected = Selected(), before = level(static_cast<std::size_t>(selected));
  Tap(w - 110.0f, 96.0f, 60);
  EXPECT_EQ(level(static_cast<std::size_t>(selected)), before + 1) << "Level Up Current Character";
  EXPECT_TRUE(Menu().PuzzleMode()) << "with its reveal, on the puzzle view";
  run.Step(600);  // the reveal plays out

  const int fifth = level(5), third = level(3);
  Tap(w - 110.0f, 192.0f, 2);
  EXPECT_EQ(level(5), fifth + 1) << "Reveal 2 Characters";
  EXPECT_EQ(level(3), third + 1);
  run.Step(900);

  GachaPurchasePanel& gacha = *PanelManager::Instance()->GetPanel<GachaPurchasePanel>();
  Tap(15.0f, 288.0f, 60);
  EXPECT_TRUE(gacha.IsBeingPresented()) << "Gacha";
  Click("GachaBackButton", 90);
  ASSERT_FALSE(gacha.IsBeingPresented());

  Tap(15.0f, 864.0f, 60);
  EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](const CharacterObject* c) { return c->IsUnlocked(); }))
      << "Unlock All Characters";
  EXPECT_TRUE(gacha.IsBeingPresented()) << "then the gacha screen";
  Click("GachaBackButton", 90);
  ASSERT_FALSE(gacha.IsBeingPresented());

  Tap(w - 110.0f, 384.0f);
  EXPECT_TRUE(AdTestSuite::IsOpen()) << "Ad Test Suite";
  AdTestSuite::Close();

  WaitForAd();
  WatchAd();
  EXPECT_TRUE(AdScreen().IsShowing()) << "Watch Ad";
  CloseAd();
  EXPECT_FALSE(AdScreen().IsShowing());
  run.Step(30);  // the menu comes back from under the ad

  Tap(w - 110.0f, 864.0f);
  EXPECT_EQ(Coins(), 0) << "Reset Progress";

  // "Disable Debug Mode" sits partly over the settings button: a press where both are
  // is the testers' menu's, and the settings screen stays shut.
  const float k = engine::Input::ScreenSize().y / 960.0f;
  const Vector2 buttonMin = Vector2(w * 3.0f / 10.0f, 96.0f) * k, buttonMax = buttonMin + Vector2(75.0f, 50.0f) * k;
  const Vector2 gearMin = ScreenCorner("SettingsButton", {0.0f, 1.0f}),
                gearMax = ScreenCorner("SettingsButton", {1.0f, 0.0f});
  const Vector2 overlapMin = glm::max(buttonMin, gearMin), overlapMax = glm::min(buttonMax, gearMax);
  ASSERT_TRUE(overlapMin.x < overlapMax.x && overlapMin.y < overlapMax.y) << "the two overlap";
  TapAt((overlapMin + overlapMax) * 0.5f);
  EXPECT_FALSE(Game::DebugMode()) << "Disable Debug Mode";
  EXPECT_EQ(Active<SettingsPanel>(), nullptr);
  run.Step(2);
  EXPECT_FALSE(Find("MainMenuPanel").GetComponent<MainMenuDebug>()->Enabled());
  Tap(15.0f, 192.0f);
  EXPECT_EQ(Coins(), 0) << "the menu is gone";
  EXPECT_FALSE(engine::DebugOverlay::CoversPoint(ButtonCentre(15.0f, 192.0f)));
}

INSTANTIATE_TEST_SUITE_P(GameAreas, DebugMenuSizes,
                         ::testing::Values(Vector2(540.0f, 960.0f), Vector2(1080.0f, 1920.0f)),
                         [](const ::testing::TestParamInfo<Vector2>& info) {
                           return std::to_string(static_cast<int>(info.param.y)) + "High";
                         });

// The wipe: every key goes (the terms and the prompt flag too, so the next launch is a
// first launch), and the values the game holds fall back to their defaults, so playing
// on writes new values, never the old ones.
TEST_F(DebugMenuScene, ResetProgressEmptiesTheStoreAndPutsTheLiveValuesBack) {
  Brindlewick::BWPlayerPrefs::SetInt(TOS::ConsentKey, 1);
  Brindlewick::BWPlayerPrefs::SetBool("Notifications_PromptDisplayed", true);
  PlayerManager::Instance()->AddCoins(250);
  CharacterObject& locked = *Characters().Characters()[static_cast<std::size_t>(FirstWhere(false))];
  locked.LevelUp();
  ASSERT_TRUE(locked.IsUnlocked());
  engine::LocalNotifications::Instance().ScheduleOnce(600, "Pocketfolk: Zippity", "Your free gift is ready!", 7);
  run.Step(2);
  ASSERT_TRUE(Brindlewick::BWPlayerPrefs::HasKey(engine::LocalNotifications::ScheduleKey));

  Tap(LayoutWidth() - 110.0f, 864.0f, 30);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(locked.IsUnlocked());

  PlayerManager::Instance()->AddCoins(5);
  Key(engine::KeyCode::Return, 120);  // the game plays on: a run on the wiped profile
  EXPECT_TRUE(Game::Instance()->IsStarted());
  Brindlewick::BWPlayerPrefs::Shutdown();  // as at quit
  Brindlewick::BWPlayerPrefs::Init();      // the next launch
  EXPECT_FALSE(TOS::Accepted()) << "the terms show again";
  EXPECT_FALSE(Brindlewick::BWPlayerPrefs::HasKey("Notifications_PromptDisplayed"));
  EXPECT_FALSE(Brindlewick::BWPlayerPrefs::HasKey(engine::LocalNotifications::ScheduleKey)) << "no old reminder";
  EXPECT_EQ(Brindlewick::BWPlayerPrefs::GetInt("Player_Coins", -1), 5) << "the new balance, not 255";
  EXPECT_FALSE(Brindlewick::BWPlayerPrefs::HasKey("Character_" + locked.Name() + "_CurrentLevel"))
      << "its level was never written back";
}

// No ad ready (the test network needs a second to load one, so all this happens within
// it): the message box says so, in the player's language.
TEST_F(DebugMenuScene, WatchAdWithNoAdReadyShowsTheUnavailableMessage) {
  struct EnglishAfterwards {
    ~EnglishAfterwards() { engine::Localization::SetLanguage(engine::Language::English); }
  } restore;
  ASSERT_FALSE(Brindlewick::BWAdManager::IsAdAvailable());
  WatchAd(10);
  ASSERT_TRUE(Box().IsBeingPresented());
  const std::string english = Box().messageText->GetText();
  EXPECT_EQ(english, engine::Localization::Text("Ads/Unavailable"));
  Click("OkayButton", 10);
  EXPECT_FALSE(Box().IsBeingPresented());

  engine::Localization::SetLanguage(engine::Language::Japanese);
  ASSERT_FALSE(Brindlewick::BWAdManager::IsAdAvailable());
  WatchAd(10);
  ASSERT_TRUE(Box().IsBeingPresented());
  EXPECT_EQ(Box().messageText->GetText(), engine::Localization::Text("Ads/Unavailable"));
  EXPECT_NE(Box().messageText->GetText(), english);
  EXPECT_FALSE(AdScreen().IsShowing());
}

// A test ad watched to the end and one closed early (the close box closes the ad in the
// test above): game time and sound stop while it plays and come back after, and
// analytics hears the start (and the end when watched).
TEST_F(DebugMenuScene, AnAdWatchedToTheEndAndOneClosedEarly) {
  testsupport::RecordingAnalytics analytics;
  auto count = [&](const char* name) { return analytics->Named(name).size(); };
  engine::AudioSource* music = Brindlewick::BWAudioManager::CurrentMusicSource();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->IsPlaying()) << "the garage music";
  const float timeScale = engine::Time::TimeScale();

  WaitForAd();
  WatchAd();
  ASSERT_TRUE(AdScreen().IsShowing());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(music->IsPaused());
  ASSERT_EQ(count("ad_start"), 1u);
  const engine::AnalyticsDetails& start = analytics->Named("ad_start").front()->details;
  EXPECT_EQ(TextValue(start, "placement_id"), "FreeGift");
  EXPECT_EQ(TextValue(start, "network"), "LocalTest");
  run.Step(60 * 5 - 30);
  EXPECT_TRUE(AdScreen().IsShowing()) << "still counting down, in real time";
  EXPECT_EQ(count("ad_complete"), 0u);
  run.Step(40);
  EXPECT_FALSE(AdScreen().IsShowing());
  EXPECT_EQ(count("ad_complete"), 1u);
  EXPECT_EQ(engine::Time::TimeScale(), timeScale);
  EXPECT_TRUE(music->IsPlaying());

  // The second one covers the menu: its Play key does nothing, the back key closes the ad.
  WaitForAd();
  WatchAd();
  ASSERT_TRUE(AdScreen().IsShowing());
  Key(engine::KeyCode::Return, 60);
  EXPECT_FALSE(Game::Instance()->IsStarted()) << "no run starts under the ad";
  EXPECT_TRUE(AdScreen().IsShowing());
  Key(engine::KeyCode::Escape);
  EXPECT_FALSE(AdScreen().IsShowing());
  EXPECT_FALSE(Box().IsBeingPresented()) << "the back key was the ad's, not the menu's quit question";
  EXPECT_EQ(count("ad_start"), 2u);
  EXPECT_EQ(count("ad_complete"), 1u) << "closed early: no completion";
  EXPECT_EQ(engine::Time::TimeScale(), timeScale);
  EXPECT_TRUE(music->IsPlaying());

  // One more, left playing: the service and then the scene go away under it, as at quit.
  WaitForAd();
  WatchAd();
  EXPECT_TRUE(AdScreen().IsShowing());
}

}  // namespace
