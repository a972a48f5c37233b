// The message box drawn through the real OpenGL path on the offscreen driver, in English
// and in Japanese: the letters must be drawn from the font, in the box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "screens/ScreensObjects.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/PanelManager.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

class MessageBoxScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  }
  void TearDown() override { engine::Localization::SetLanguage(engine::Language::English); }

  /// Shows `message` in the box with two buttons and takes the picture once it is shown.
  Picture Shoot(const std::string& message, const char* file) {
    BuildScreens();
    engine.StepFrames(1);
    box = PanelManager::Instance()->GetPanel<MessagePanel>();
    box->Show(message, nullptr, MessagePanel::MessageType::OkayCancel);
    engine.StepFrames(30);
    Picture p;
    EXPECT_TRUE(renderer->ReadPixels(p.width, p.height, p.rgba));
    if (const char* dir = std::getenv("ZP_UI_SHOTS")) {
      std::string error;
      engine::Screenshot::WritePng(std::string(dir) + "/" + file, p.width, p.height, p.rgba, error);
    }
    return p;
  }
  /// Dark "ink" pixels inside the message text's rectangle (and the box's paper around them).
  void ExpectInkInTheBox(const Picture& p) {
    const engine::UiRect r = engine::RectTransform::Of(box->messageText->GetSceneObject()).Rect();
    const float k = static_cast<float>(p.width) / 1080.0f;
    int ink = 0, paper = 0, total = 0;
    for (int y = static_cast<int>((1920.0f - r.YMax()) * k); y < static_cast<int>((1920.0f - r.y) * k); ++y)
      for (int x = static_cast<int>(r.x * k); x < static_cast<int>(r.XMax() * k); ++x) {
        const std::uint8_t* px = p.At(x, y);
        ++total;
        if (px[0] < 110 && px[1] < 110 && px[2] < 130) ++ink;
        if (px[0] > 240 && px[1] > 235 && px[2] > 220) ++paper;
      }
    EXPECT_GT(ink, total / 100) << "letters are drawn";
    EXPECT_GT(paper, total / 2) << "on the box's paper";
  }

  engine::Engine engine;
  engine::Window window;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::UiRenderer> ui;
  MessagePanel* box = nullptr;
};

TEST_F(MessageBoxScreenshotTest, EnglishMessage) {
  engine::Localization::SetLanguage(engine::Language::English);
  const Picture p = Shoot("Do you want to quit the game?", "message-en.png");
  EXPECT_EQ(box->messageText->DrawnGlyphCount(), 23);  // every letter, no blanks
  EXPECT_EQ(box->okayButtonText->GetText(), engine::Localization::Text("General/Okay"));
  ExpectInkInTheBox(p);
}

TEST_F(MessageBoxScreenshotTest, JapaneseMessage) {
  engine::Localization::SetLanguage(engine::Language::Japanese);
  // "ゲームを終了しますか？" (eleven characters, kana and kanji)
  const Picture p = Shoot("\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\xE3\x82\x92\xE7\xB5\x82\xE4\xBA\x86\xE3\x81\x97"
                          "\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B\xEF\xBC\x9F",
                          "message-ja.png");
  EXPECT_EQ(box->messageText->DrawnGlyphCount(), 11) << "every glyph comes from the font";
  EXPECT_EQ(engine::UiFont::Get(engine::FontFace::Text)->Overflowed(), 0);
  ExpectInkInTheBox(p);
  // the button labels are Japanese too, and drawn
  SCOPED_TRACE(box->okayButtonText->GetText());
  EXPECT_GT(box->okayButtonText->DrawnGlyphCount(), 0);
}

}  // namespace
