// The testers' menu drawn in a letterboxed window (wider than 9:16, so bars on both
// sides): the buttons sit at their places inside the game area, not the window, and a
// press at a button's place in the game area reaches that button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/DebugOverlay.h"
#include "foundation/BWPlayerPrefs.h"
#include "progression/PlayerManager.h"
#include "scenes/GameScenes.h"
#include "screens/kit/Theme.h"
#include "services/ads/BWAdManager.h"
#include "tests/scenes/PictureChecks.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiTaps.h"
#include "world/Game.h"
#include "tests/support/MainSceneRun.h"

namespace {

using engine::Vector2;
using picturechecks::Picture;

TEST(DebugMenuPicture, ButtonsSitInsideTheLetterboxedGameAreaAndTakePressesThere) {
  picturechecks::OffscreenGl gl(450, 480);  // the game area: 270 x 480 from x = 90
  if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
  testsupport::TempDir dir;
  Brindlewick::BWPlayerPrefs::Shutdown();
  ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  Game::RequestDebugMode(true);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0, coinsBefore = 0, coinsAfter = 0;
  Vector2 game{0.0f};
  engine::PixelRect area;
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    engine.AddSystem(engine::FramePhase::Render, 0, [&] { gl.renderer->RenderFrame(gl.window.DrawableSize()); });
    ASSERT_TRUE(engine::DebugOverlay::Install(gl.window.NativeWindow(), gl.window.NativeContext()));
    Brindlewick::BWPlayerPrefs::Init();
    Brindlewick::BWAdManager::Init();
    testsupport::MarkTutorialDone();  // the menu, not the first launch's run
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    engine.StepFrames(10);
    area = gl.window.GameViewport();
    game = engine::Input::ScreenSize();
    ASSERT_TRUE(gl.renderer->ReadPixels(w, h, px));
    if (const char* keep = std::getenv("ZP_KEEP_PICTURE")) {
      std::string error;
      engine::Screenshot::WritePng(keep, w, h, px, error);
    }
    // "Add 100 Coins", pressed at its place in game-area pixels
    coinsBefore = PlayerManager::Instance()->PlayerCoins().Value();
    const Vector2 at = Vector2(15.0f + 37.5f, 192.0f + 25.0f) * (game.y / 960.0f);
    testsupport::TapAt(engine, at);
    coinsAfter = PlayerManager::Instance()->PlayerCoins().Value();
    engine::DebugOverlay::Shutdown();
    Brindlewick::BWAdManager::Shutdown();
  }
  engine::Input::ReleaseAll();
  Game::RequestDebugMode(false);
  Brindlewick::BWPlayerPrefs::Shutdown();

  EXPECT_EQ(coinsAfter, coinsBefore + 100);
  ASSERT_GT(area.x, 0) << "bars at the sides";
  ASSERT_EQ(w, area.x * 2 + area.width);
  const Picture picture(w, h, px);
  const picturechecks::Hsv berry = picturechecks::ToHsv(Theme::Berry);
  auto pinkAt = [&](Vector2 layout, float offsetX) {
    // a little inside the button's top-left corner, clear of its label
    const float k = static_cast<float>(area.height) / 960.0f;
    const int x = static_cast<int>(offsetX + (layout.x + 10.0f) * k);
    const int y = static_cast<int>(area.y + (layout.y + 8.0f) * k);
    return picture.ShareAround(x, y, 2, [&](const picturechecks::Hsv& p) { return SameHue(p, berry, 12.0f); });
  };
  const float layoutWidth = game.x * 960.0f / game.y;
  for (Vector2 button : {Vector2(layoutWidth * 3.0f / 10.0f, 96.0f), Vector2(layoutWidth - 110.0f, 864.0f)}) {
    SCOPED_TRACE(button.x);
    EXPECT_GT(pinkAt(button, static_cast<float>(area.x)), 0.8f) << "the red buttons, inside the game area";
    EXPECT_LT(pinkAt(button, 0.0f), 0.2f) << "not where the window's own corner would put them";
  }
}

}  // namespace
