// The message box drawn through the real OpenGL path on the offscreen driver, in English
// and in Japanese: the letters must be drawn from the font, in the box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "screens/ScreensObjects.h"
#include "screens/framework/MessagePanel.h"
#include "screens/framework/PanelManager.h"
#include "tests/screens/OffscreenUiFixture.h"

namespace {

using screenstest::Picture;

class MessageBoxScreenshotTest : public screenstest::OffscreenUiTest {
 protected:
  void SetUp() override { OpenOffscreen(); }
  void TearDown() override { engine::Localization::SetLanguage(engine::Language::English); }

  /// Shows `message` in the box with two buttons and takes the picture once it is shown.
  Picture Shoot(const std::string& message, const char* file) {
    BuildScreens();
    engine.StepFrames(1);
    box = PanelManager::Instance()->GetPanel<MessagePanel>();
    box->Show(message, nullptr, MessagePanel::MessageType::OkayCancel);
    engine.StepFrames(30);
    return Take(file);
  }
  /// Dark "ink" pixels inside the message text's rectangle (and the box's paper around them).
  void ExpectInkInTheBox(const Picture& p) {
    const engine::UiRect r = engine::RectTransform::Of(box->messageText->GetSceneObject()).Rect();
    const auto [ink, paper, total] = CountInk(p, r);
    EXPECT_GT(ink, total / 100) << "letters are drawn";
    EXPECT_GT(paper, total / 2) << "on the box's paper";
  }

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
