// The settings screen drawn through the real OpenGL path on the offscreen driver, in
// English and in Japanese: its title and switch labels come from the font, on the card.
// ZP_UI_SHOTS=DIR keeps the pictures (docs/screenshots/settings_*.png come from here).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "foundation/BWPlayerPrefs.h"
#include "screens/ScreensObjects.h"
#include "screens/settings/AccessibilityPanel.h"
#include "screens/settings/SettingsPanel.h"
#include "services/audio/BWAudioManager.h"
#include "services/startup/LanguageChoice.h"
#include "tests/screens/OffscreenUiFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class SettingsScreenshotTest : public screenstest::OffscreenUiTest {
 protected:
  void SetUp() override {
    Brindlewick::BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
    OpenOffscreen();
    if (IsSkipped() || HasFatalFailure()) return;
    Brindlewick::BWPlayerPrefs::Init();
    Brindlewick::BWAudioManager::Init();
    engine::LocalNotifications::Use(std::make_unique<engine::RecordingNotificationBackend>());
  }
  void TearDown() override {
    engine::Localization::SetLanguage(engine::Language::English);
    engine::LocalNotifications::Use(nullptr);
    Brindlewick::BWPlayerPrefs::Shutdown();  // before the data directory goes
  }
  /// Opens the screen (its accessibility page when `page` says so) in `language` and
  /// checks the title is drawn on the card.
  void Shoot(const char* language, const char* file, const char* page = "SettingsPanel") {
    LanguageChoice::Choose(language);
    BuildScreens();
    engine.StepFrames(1);
    SettingsPanel::Open();
    engine.StepFrames(40);
    const bool accessibility = std::string_view(page) == "AccessibilityPanel";
    if (accessibility) {
      AccessibilityPanel::Open();
      engine.StepFrames(40);
    }
    const screenstest::Picture picture = Take(file);
    ASSERT_FALSE(picture.rgba.empty());
    // The panel's own card (the main menu underneath has a "Card" too).
    engine::SceneObject* panel = engine.FindObject(page);
    ASSERT_NE(panel, nullptr);
    engine::SceneObject* card = panel->FindChild("Card");
    ASSERT_NE(card, nullptr);
    engine::SceneObject* title = card->FindChild("Title");
    ASSERT_NE(title, nullptr);
    auto* text = title->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(),
              engine::Localization::Text(accessibility ? "Accessibility/Title" : "SettingsPanel/Title"));
    EXPECT_GT(text->DrawnGlyphCount(), 1) << "every glyph comes from the font";
    const engine::UiRect r = engine::RectTransform::Of(*title).Rect();
    const auto [ink, paper, total] = CountInk(picture, r);
    EXPECT_GT(ink, total / 200) << "the title's letters are drawn";
    EXPECT_GT(paper, total / 2) << "on the card";
  }

  testsupport::TempDir data;
};

TEST_F(SettingsScreenshotTest, English) { Shoot("en", "settings_en.png"); }
TEST_F(SettingsScreenshotTest, Japanese) { Shoot("ja", "settings_ja.png"); }
TEST_F(SettingsScreenshotTest, AccessibilityEnglish) { Shoot("en", "accessibility_en.png", "AccessibilityPanel"); }
TEST_F(SettingsScreenshotTest, AccessibilityJapanese) { Shoot("ja", "accessibility_ja.png", "AccessibilityPanel"); }

}  // namespace
