// The gacha screen drawn through the real OpenGL path on the offscreen driver, over the
// garage of the Main scene: before the purchase (the machine's doors shut, the buy
// button), with a new piece revealed (its part of the car's portrait and the car's
// name), and with a duplicate (its marker and the refund's coins in flight).
// ZP_UI_SHOTS=DIR keeps the pictures (docs/screenshots/gacha*.png come from here).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "foundation/BWPlayerPrefs.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GachaManager.h"
#include "progression/PlayerManager.h"
#include "scenes/CarPortraits.h"
#include "scenes/GameScenes.h"
#include "scenes/WorldLook.h"
#include "world/WorldTemplates.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/PanelManager.h"
#include "screens/gacha/GachaPurchasePanel.h"
#include "screens/kit/Theme.h"
#include "services/audio/BWAudioManager.h"
#include "tests/scenes/PictureChecks.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiTaps.h"
#include "tests/support/MainSceneRun.h"

namespace {

using picturechecks::Picture;

class GachaScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
    std::string error;
    ui = engine::UiRenderer::CreateGl(error);
    ASSERT_TRUE(ui) << error;
    if (!engine::UiFont::Get(engine::FontFace::Text)) GTEST_SKIP() << "fonts-mplus is not installed";
    Brindlewick::BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
    WorldLook::Install();
    CarPortraits::Install();
    world = std::make_unique<engine::Engine>();
    world->Time().fixedStep = true;
    world->AddSystem(engine::FramePhase::Render, 0, [this] { gl.renderer->RenderFrame(gl.window.DrawableSize()); });
    world->GetService<engine::UiSystem>().SetRenderer(ui.get(), [this] { return gl.window.DrawableSize(); });
    Brindlewick::BWPlayerPrefs::Init();
    Brindlewick::BWAudioManager::Init();
    testsupport::MarkTutorialDone();  // the menu, not the first launch's run
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    world->StepFrames(30);
  }
  void TearDown() override {
    world.reset();
    WorldVisuals::hook = nullptr;
    Brindlewick::BWPlayerPrefs::Shutdown();
  }

  GachaPurchasePanel& Gacha() { return *PanelManager::Instance()->GetPanel<GachaPurchasePanel>(); }
  void Open(int coins) {
    PlayerManager::Instance()->PlayerCoins().SetValue(coins);
    PanelManager::Instance()->ShowPanel<GachaPurchasePanel>();
    world->StepFrames(30);
  }
  void Tap(engine::SceneObject& element, int settle) {
    engine::SceneObject* root = &element;
    while (root->Parent()) root = root->Parent();
    const engine::Vector2 at =
        root->GetComponent<engine::Canvas>()->CanvasToScreen(engine::RectTransform::Of(element).Rect().Center());
    testsupport::TapAt(*world, at, settle);
  }
  /// The frame as drawn, kept as `file` when ZP_UI_SHOTS names a folder.
  Picture Shoot(const char* file) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(gl.renderer->ReadPixels(w, h, rgba));
    if (const char* folder = std::getenv("ZP_UI_SHOTS")) {
      std::string error;
      engine::Screenshot::WritePng(std::string(folder) + "/" + file, w, h, rgba, error);
    }
    return Picture(w, h, rgba);
  }

  picturechecks::OffscreenGl gl{540, 960};
  std::unique_ptr<engine::UiRenderer> ui;
  testsupport::TempDir dir;
  std::unique_ptr<engine::Engine> world;
};

TEST_F(GachaScreenshot, TheMachineThenANewPieceThenADuplicate) {
  Open(340);
  const Picture closed = Shoot("gacha.png");
  EXPECT_GT(closed.DistinctColours(), 50u) << "a blank or flat frame";
  // The shut doors fill the machine in the lower half, the buy button under it.
  EXPECT_GT(closed.ShareLike(Theme::DoorColour, 0.15f, 0.5f, 0.85f, 0.75f, 30.0f), 0.5f);
  EXPECT_GT(closed.ShareLike(Theme::Accent, 0.3f, 0.9f, 0.7f, 0.95f, 30.0f), 0.4f);

  Tap(Gacha().purchaseButton->GetSceneObject(), 70);
  Tap(Gacha().pieceButtons[0]->GetSceneObject(), 45);
  const Picture revealed = Shoot("gacha-piece.png");
  // The doors slid away from the machine's edges, and the first card turned its blue back away.
  EXPECT_LT(revealed.ShareLike(Theme::DoorColour, 0.06f, 0.45f, 0.11f, 0.8f, 30.0f), 0.1f) << "the doors opened";
  EXPECT_GT(closed.ShareLike(Theme::DoorColour, 0.06f, 0.45f, 0.11f, 0.8f, 30.0f), 0.8f);
  EXPECT_LT(revealed.ShareLike(Theme::Calm, 0.14f, 0.5f, 0.46f, 0.74f, 30.0f), 0.05f) << "the first card face up";
  EXPECT_GT(revealed.ShareLike(Theme::Calm, 0.55f, 0.5f, 0.88f, 0.75f, 30.0f), 0.2f) << "the second still face down";

  // Back on the menu, every car at the top level: the next draw gives two duplicates.
  Tap(Gacha().pieceButtons[1]->GetSceneObject(), 400);
  for (CharacterObject* c : CharacterManager::Instance()->Characters()) {
    c->SetLevel(CharacterObject::MaxLevel);
    c->CurrentPieces().SetValue(static_cast<int>(c->CompletePiecesMask()));
  }
  GachaManager::Instance()->UpdateCharacters();
  Open(PlayerManager::Instance()->PlayerCoins().Value());
  Tap(Gacha().purchaseButton->GetSceneObject(), 70);
  Tap(Gacha().pieceButtons[0]->GetSceneObject(), 48);
  const Picture duplicate = Shoot("gacha-duplicate.png");
  EXPECT_GT(duplicate.ShareLike(Theme::Berry, 0.1f, 0.4f, 0.5f, 0.6f, 30.0f), 0.02f) << "the duplicate marker";
}

}  // namespace
