// The settings screen drawn through the real OpenGL path on the offscreen driver, in
// English and in Japanese: its title and switch labels come from the font, on the card.
// ZP_UI_SHOTS=DIR keeps the pictures (docs/screenshots/settings_*.png come from here).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "foundation/BWPlayerPrefs.h"
#include "screens/ScreensObjects.h"
#include "screens/settings/AccessibilityPanel.h"
#include "screens/settings/SettingsPanel.h"
#include "services/audio/BWAudioManager.h"
#include "services/startup/LanguageChoice.h"
#include "tests/support/TestSupport.h"

namespace {

class SettingsScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Brindlewick::BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(data.Path()));
    engine.Time().fixedStep = true;
    engine::Window::Settings settings;
    settings.offscreen = true;
    settings.vsync = false;
    if (!window.Open(settings)) GTEST_SKIP() << "no OpenGL context (set SDL_VIDEODRIVER=offscreen)";
    std::string error;
    renderer = engine::CreateGlRenderer(error);
    if (!renderer) GTEST_SKIP() << "the OpenGL context is unsuitable: " << error;
    ui = engine::UiRenderer::CreateGl(error);
    ASSERT_TRUE(ui) << error;
    if (!engine::UiFont::Get(engine::FontFace::Text)) GTEST_SKIP() << "fonts-mplus is not installed";
    engine.AddSystem(engine::FramePhase::Render, 0, [this] { renderer->RenderFrame(window.DrawableSize()); });
    engine.GetService<engine::UiSystem>().SetRenderer(ui.get(), [this] { return window.DrawableSize(); });
    Brindlewick::BWPlayerPrefs::Init();
    Brindlewick::BWAudioManager::Init();
    engine::LocalNotifications::Use(std::make_unique<engine::RecordingNotificationBackend>());
  }
  void TearDown() override {
    engine::Localization::SetLanguage(engine::Language::English);
    engine::LocalNotifications::Use(nullptr);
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
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(renderer->ReadPixels(w, h, rgba));
    if (const char* dir = std::getenv("ZP_UI_SHOTS")) {
      std::string error;
      engine::Screenshot::WritePng(std::string(dir) + "/" + file, w, h, rgba, error);
    }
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
    const float k = static_cast<float>(w) / 1080.0f;
    int ink = 0, paper = 0, total = 0;
    for (int y = static_cast<int>((1920.0f - r.YMax()) * k); y < static_cast<int>((1920.0f - r.y) * k); ++y)
      for (int x = static_cast<int>(r.x * k); x < static_cast<int>(r.XMax() * k); ++x) {
        const std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        ++total;
        if (px[0] < 110 && px[1] < 110 && px[2] < 130) ++ink;
        if (px[0] > 240 && px[1] > 235 && px[2] > 220) ++paper;
      }
    EXPECT_GT(ink, total / 200) << "the title's letters are drawn";
    EXPECT_GT(paper, total / 2) << "on the card";
  }

  testsupport::TempDir data;
  engine::Engine engine;
  engine::Window window;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::UiRenderer> ui;
};

TEST_F(SettingsScreenshotTest, English) { Shoot("en", "settings_en.png"); }
TEST_F(SettingsScreenshotTest, Japanese) { Shoot("ja", "settings_ja.png"); }
TEST_F(SettingsScreenshotTest, AccessibilityEnglish) { Shoot("en", "accessibility_en.png", "AccessibilityPanel"); }
TEST_F(SettingsScreenshotTest, AccessibilityJapanese) { Shoot("ja", "accessibility_ja.png", "AccessibilityPanel"); }

}  // namespace
