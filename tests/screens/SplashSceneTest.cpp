// The splash scene as the game starts it: the first launch's gate and prompt answered
// by taps and keys, later launches going straight on, the picture chosen by the
// screen's shape, the privacy link, and the version label.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlatformLifecycle.h"
#include "engine/platform/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/BWPlayerPrefs.h"
#include "scenes/GameScenes.h"
#include "screens/splash/SplashScreenSettings.h"
#include "screens/splash/TOS.h"
#include "services/audio/BWAudioManager.h"
#include "services/notifications/BWNotificationManager.h"
#include "services/startup/WebAddresses.h"
#include "tests/support/TestSupport.h"
#include "world/Game.h"

namespace {

using Brindlewick::BWNotificationManager;
using Brindlewick::BWPlayerPrefs;

// Keeps the engine apart from the profile: SetUp prepares the process-wide state but makes no
// engine, so a test can set the screen first and then call Launch, or Relaunch to start again on
// the same saved data. Time passes only through the stepped frames.
class SplashScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WallClock::UseSimulated(engine::WallClock::DefaultSimulatedStart());
    // The preferences are closed before the data directory changes, and Launch opens them again
    // once the new directory is in place.
    BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
    engine::Resources::SetAssetsDirectory(testsupport::AssetsDir());
    // The opener records each address instead of opening it, and returns true as if the link had
    // opened. It captures this fixture, so TearDown has to remove it.
    engine::Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The engine goes first, while the preferences, the notification backend and the clock it ran
    // with are still in place. The rest is static state that would otherwise reach the next test.
    engineInstance.reset();
    engine::Input::ReleaseAll();
    // One test changes the screen size, and Tap relies on a height of 1920, so the size is put
    // back here.
    engine::Input::SetScreen({1080.0f, 1920.0f}, 96.0f);
    engine::LocalNotifications::Use(nullptr);
    engine::Application::SetUrlOpener(nullptr);
    BWPlayerPrefs::Shutdown();
    engine::WallClock::UseSystem();
  }
  void Launch() {
    engineInstance.emplace();
    // A fixed step ties game time to the number of frames, which lets the tests check delays by
    // counting them.
    engineInstance->Time().fixedStep = true;
    engine::PlatformLifecycle::Install();
    BWPlayerPrefs::Init();
    Brindlewick::BWAudioManager::Init();
    engine::LocalNotifications::Use(std::make_unique<engine::RecordingNotificationBackend>());
    RegisterGameScenes();
    engine::Scenes::Load(FirstSceneName());
    Step(1);
  }
  // Ends the session and starts another on the same data directory, so the saved answers remain.
  // Launch installs a new recording backend, so reminders recorded by the previous session are not
  // counted again.
  void Relaunch() {
    engineInstance.reset();
    BWPlayerPrefs::Shutdown();
    Launch();
  }
  void Step(int frames) { engineInstance->StepFrames(frames); }
  SplashScreenSettings* Splash() { return engineInstance->FindFirst<SplashScreenSettings>(); }
  /// A tap on the centre of the object named `name`, through the pointer events.
  void Tap(const char* name) {
    engine::SceneObject* o = engineInstance->FindObject(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->ActiveInHierarchy()) << name << " is not on screen";
    const engine::Vector2 c = engine::RectTransform::Of(*o).Rect().Center();
    // UI coordinates run upwards and pointer coordinates downwards, so y is flipped on a screen
    // 1920 high: a centre at y = 400 is tapped at y = 1520.
    const engine::Vector2 screen{c.x, 1920.0f - c.y};
    engine::Input::SetPointer(true, screen);
    Step(1);
    engine::Input::SetPointer(false, screen);
    Step(1);
  }
  /// A key pressed for one frame, fed in the input phase as the window's events are.
  void PressKey(engine::KeyCode key) {
    const int id =
        engineInstance->AddSystem(engine::FramePhase::Input, 0, [key] { engine::Input::SetKey(key, true); });
    Step(1);
    // The system has to go before the release, or it would press the key again in the next frame.
    // The second step then lets the game see the key up.
    engineInstance->RemoveSystem(id);
    engine::Input::SetKey(key, false);
    Step(1);
  }
  // False for an object that doesn't exist as well as for one that is inactive.
  bool Shows(const char* name) {
    engine::SceneObject* o = engineInstance->FindObject(name);
    return o && o->ActiveInHierarchy();
  }
  /// Steps until the run world exists (the main scene loaded), at most `frames`.
  int FramesUntilMain(int frames = 10) {
    for (int i = 1; i <= frames; ++i) {
      Step(1);
      if (Game::Instance()) return i;
    }
    return -1;
  }

  testsupport::TempDir data;
  // Optional so that one test can destroy the engine and build another.
  std::optional<engine::Engine> engineInstance;
  std::vector<std::string> opened;
};

TEST_F(SplashScene, TheFirstLaunchAsksForTheTermsThenNotificationsThenLoadsMain) {
  Launch();
  ASSERT_NE(Splash(), nullptr);
  EXPECT_TRUE(Shows("TermsOfUse"));
  EXPECT_FALSE(Shows("NotificationsPrompt"));
  Step(120);
  EXPECT_TRUE(Shows("TermsOfUse")) << "nothing happens before the player accepts";
  EXPECT_EQ(Game::Instance(), nullptr);

  Tap("PrivacyButton");
  // Comparing the whole list also checks that the link was opened exactly once.
  EXPECT_EQ(opened, std::vector<std::string>{WebAddresses::Get().privacyPolicy});
  Tap("AcceptButton");
  EXPECT_FALSE(Shows("TermsOfUse"));
  EXPECT_EQ(BWPlayerPrefs::GetInt("TOS"), 1);
  ASSERT_NE(BWNotificationManager::Instance(), nullptr) << "made before the prompt";

  // Tap has already stepped two frames, so the two checks fall 59 and 62 frames after the press
  // began, on either side of one second at 60 frames a second.
  Step(57);
  EXPECT_FALSE(Shows("NotificationsPrompt")) << "a second after the gate";
  Step(3);
  EXPECT_TRUE(Shows("NotificationsPrompt"));

  Tap("DeclineButton");
  EXPECT_FALSE(BWNotificationManager::NotificationOptIn().Value());
  EXPECT_TRUE(engine::LocalNotifications::Instance().Schedule().empty()) << "declining cancels every reminder";
  EXPECT_GT(FramesUntilMain(), 0);
  EXPECT_EQ(Splash(), nullptr) << "the splash scene is replaced";
}

TEST_F(SplashScene, KeysAnswerTheGateAndThePromptAndLaterLaunchesGoStraightOn) {
  Launch();
  PressKey(engine::KeyCode::Return);
  EXPECT_EQ(BWPlayerPrefs::GetInt("TOS"), 1);
  Step(60);
  ASSERT_TRUE(Shows("NotificationsPrompt"));
  PressKey(engine::KeyCode::Return);
  EXPECT_TRUE(BWNotificationManager::NotificationOptIn().Value());
  ASSERT_GT(FramesUntilMain(), 0);
  EXPECT_EQ(engine::LocalNotifications::Instance().Schedule().size(), 3u) << "the reminders of an opted-in launch";

  Relaunch();
  EXPECT_FALSE(Shows("TermsOfUse"));
  EXPECT_FALSE(Shows("NotificationsPrompt"));
  // Launch has already stepped one frame inside Relaunch, and that frame isn't part of the 2.
  EXPECT_EQ(FramesUntilMain(), 2) << "one frame after the splash starts, then the load's frame";
}

TEST_F(SplashScene, ThePictureFollowsTheScreenShape) {
  struct Case {
    float aspect;
    bool tall;
  };
  // The values 0.5 and 0.53125 sit on either side of the switch, which pins the limit between
  // them, with 0.5 itself still tall.
  const Case cases[] = {{0.46f, true}, {0.5f, true}, {0.53125f, false}, {0.5625f, false}, {0.75f, false}};
  for (const Case& c : cases) EXPECT_EQ(SplashScreenSettings::UsesTallImage(c.aspect), c.tall) << c.aspect;

  // Set before Launch so that the splash starts with this shape: 900 / 1950 is about 0.46, which
  // is tall, while 1080 / 1920 below is 0.5625, which is not.
  engine::Input::SetScreen({900.0f, 1950.0f}, 96.0f);  // 18:39
  Launch();
  EXPECT_TRUE(Shows("SplashImageiPhone"));
  EXPECT_FALSE(Shows("SplashImageAndroid"));
  EXPECT_FALSE(Shows("SplashImageiPad"));
  engine::Input::SetScreen({1080.0f, 1920.0f}, 96.0f);
  Relaunch();
  EXPECT_FALSE(Shows("SplashImageiPhone"));
  EXPECT_TRUE(Shows("SplashImageAndroid"));
}

TEST_F(SplashScene, TheVersionLabelShowsTheApplicationVersion) {
  Launch();
  engine::SceneObject* version = engineInstance->FindObject("Version");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->GetComponent<engine::Text>()->GetText(), "Version: " + engine::Application::Version());
}

}  // namespace
