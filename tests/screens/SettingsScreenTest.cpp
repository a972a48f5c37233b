// The settings screen in the shipped Main scene, through taps: the version, the links
// behind their yes/no questions, the switches kept across a restart, the language
// switched on every screen at once and kept, and the interface lock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlatformLifecycle.h"
#include "engine/platform/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/BWPlayerPrefs.h"
#include "scenes/GameScenes.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/PanelManager.h"
#include "screens/settings/SettingsController.h"
#include "screens/settings/SettingsPanel.h"
#include "services/audio/BWAudioManager.h"
#include "services/startup/LanguageChoice.h"
#include "services/startup/WebAddresses.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiTaps.h"
#include "tests/support/MainSceneRun.h"

namespace {

using Brindlewick::BWPlayerPrefs;

// Launches the whole game on a temporary data directory and drives it with taps. The store, the
// language, the URL opener and the notification backend are static, so SetUp and TearDown put them
// in order around each test, while Relaunch plays a restart within one.
class SettingsScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // A store left open by an earlier test is closed before the directory changes, so that Launch
    // opens one in this test's directory.
    BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
    engine::Resources::SetAssetsDirectory(testsupport::AssetsDir());
    // Records each address instead of opening it, and reports success to the caller.
    engine::Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    Launch();
  }
  // The engine goes first, while the services it uses are still in place. The URL opener captures
  // this fixture, so it has to be removed before the fixture is destroyed.
  void TearDown() override {
    engineInstance.reset();
    engine::Input::ReleaseAll();
    engine::LocalNotifications::Use(nullptr);
    engine::Application::SetUrlOpener(nullptr);
    engine::Localization::SetLanguage(engine::Language::English);
    BWPlayerPrefs::Shutdown();
  }
  // Order matters: the store is opened before the language is chosen, since a saved choice is read
  // from it, and the scene loads last, once language, audio and notifications are ready.
  void Launch(std::string_view languageFlag = "en") {
    engineInstance.emplace();
    engineInstance->Time().fixedStep = true;
    engine::PlatformLifecycle::Install();
    BWPlayerPrefs::Init();
    LanguageChoice::ApplyAtLaunch(languageFlag);
    Brindlewick::BWAudioManager::Init();
    engine::LocalNotifications::Use(std::make_unique<engine::RecordingNotificationBackend>());
    testsupport::MarkTutorialDone();  // the menu, not the first launch's run
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    Step(2);
  }
  // Drops the engine and the store but keeps the data directory, so a setting that survives this
  // must have been saved, not just held in memory.
  void Relaunch(std::string_view languageFlag) {
    engineInstance.reset();
    BWPlayerPrefs::Shutdown();
    Launch(languageFlag);
  }
  void Step(int frames) { engineInstance->StepFrames(frames); }
  // The 40 frames let the panel arrive before a test taps on it.
  void OpenSettings() {
    SettingsPanel::Open();
    Step(40);
  }
  /// "Row/Child": the settings panel's own objects come first (the menu underneath has a
  /// "Card" and rows of its own).
  engine::SceneObject* Find(const char* path) {
    return testsupport::FindPath(*engineInstance, path, {"SettingsPanel"});
  }
  // A missing path fails the test, but the assertion returns from this helper alone; the calling
  // test carries on with its next line.
  void Tap(const char* path) {
    engine::SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    testsupport::TapCentre(*engineInstance, *o);
  }
  // A missing object gives a text that no expectation matches, so the check fails with a readable
  // message instead of a crash.
  std::string TextOf(const char* path) {
    engine::SceneObject* o = Find(path);
    return o ? o->GetComponent<engine::Text>()->GetText() : "(missing)";
  }

  // Declared before the engine and so destroyed after it: the directory outlasts whatever still
  // uses it.
  testsupport::TempDir data;
  std::optional<engine::Engine> engineInstance;
  std::vector<std::string> opened;
};

TEST_F(SettingsScreen, TheVersionReadsVAndTheVersionString) {
  OpenSettings();
  // Compared with the application's own version, not a literal, so a new version number does not
  // break the test.
  EXPECT_EQ(TextOf("Card/Version"), "v" + engine::Application::Version());
  EXPECT_TRUE(Find("NotificationsRow")->ActiveInHierarchy());
}

TEST_F(SettingsScreen, EachLinkAsksFirstAndOpensOnlyOnYes) {
  OpenSettings();
  struct Case {
    const char* button;
    const char* question;
    std::string address;
  };
  const Case cases[] = {
      {"HelpButton", "SettingsPanel/CustomerSupportDescription", WebAddresses::Get().customerSupport},
      {"PrivacyButton", "SettingsPanel/PrivacyPolicyDescription", WebAddresses::Get().privacyPolicy},
      {"TermsButton", "SettingsPanel/TermsOfServiceDescription", WebAddresses::Get().termsOfService},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each link is tried twice: declined, which must leave the list empty, then accepted, which
    // must add exactly its own address.
    Tap(c.button);
    MessagePanel* box = PanelManager::Instance()->GetPanel<MessagePanel>();
    EXPECT_EQ(box->messageText->GetText(), engine::Localization::Text(c.question));
    EXPECT_EQ(box->okayButtonText->GetText(), engine::Localization::Text("General/Yes"));
    Tap("MessagePanel/Box");  // a tap beside the buttons does nothing
    Tap("CancelButton");
    EXPECT_TRUE(opened.empty()) << "declining opens nothing";
    Tap(c.button);
    Tap("OkayButton");
    EXPECT_EQ(opened, std::vector<std::string>{c.address});
    // Without this, the next link's check after declining would still find this address.
    opened.clear();
  }
}

TEST_F(SettingsScreen, JapaneseSwitchesEveryScreenAtOnceIsKeptAndSendsHelpToTheJapanesePage) {
  OpenSettings();
  const std::string englishTitle = TextOf("Card/Title");
  Tap("JapaneseButton");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Japanese");
  // Two checks are needed: a title that matches the current language's text could still be the
  // English one if the switch had changed nothing, so it must differ from the earlier copy too.
  EXPECT_EQ(TextOf("Card/Title"), engine::Localization::Text("SettingsPanel/Title"));
  EXPECT_NE(TextOf("Card/Title"), englishTitle);
  EXPECT_EQ(TextOf("PlayButton/Label"), engine::Localization::Text("General/Play")) << "the screen underneath too";
  Tap("HelpButton");
  Tap("OkayButton");
  EXPECT_EQ(opened, std::vector<std::string>{WebAddresses::Get().customerSupportJapanese});

  Relaunch("");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "Japanese") << "the saved choice";
  Relaunch("en");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "English") << "--language wins for its launch";
}

TEST_F(SettingsScreen, MusicSwitchedOffStaysOffAfterARestart) {
  OpenSettings();
  // The tap flips the switch, so the test means something only if music starts on.
  ASSERT_TRUE(Brindlewick::BWAudioManager::MusicEnabled().Value());
  Tap("MusicRow/Toggle");
  EXPECT_FALSE(Brindlewick::BWAudioManager::MusicEnabled().Value());
  EXPECT_TRUE(Find("MusicRow/Toggle")->FindChild("Off")->ActiveInHierarchy());
  EXPECT_TRUE(Brindlewick::BWAudioManager::SoundEffectsEnabled().Value()) << "only the music";
  Relaunch("en");
  // After the restart the value can come only from the store, and the audio manager and the
  // settings controller must agree on it.
  EXPECT_FALSE(Brindlewick::BWAudioManager::MusicEnabled().Value());
  EXPECT_FALSE(SettingsController::MusicEnabled().Value());
}

TEST_F(SettingsScreen, TheLockSparesOnlyItsExceptionsUntilUnlocked) {
  engine::SceneObject* a = Find("HelpButton");
  engine::SceneObject* b = Find("TermsButton");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(SettingsController::IsUILocked(a));
  testsupport::LogCapture log;
  SettingsController::LockUI();
  EXPECT_TRUE(log.Contains("All UI locked!"));
  EXPECT_TRUE(SettingsController::IsUILocked(a));
  // Locking again while locked replaces the exception: the first call spared nothing, this one
  // spares a, and b stays locked.
  SettingsController::LockUI(a);
  EXPECT_FALSE(SettingsController::IsUILocked(a));
  EXPECT_TRUE(SettingsController::IsUILocked(b));
  // The lock is static too, so releasing it here also keeps it from reaching later tests.
  SettingsController::UnlockUI();
  EXPECT_FALSE(SettingsController::IsUILocked(b));
}

}  // namespace
