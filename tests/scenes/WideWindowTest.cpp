// In a landscape window the sides show more of the street instead of black bars, while
// the game area and the interface keep their 9:16 place in the middle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "play/autopilot/Autopilot.h"
#include "scenes/WorldLook.h"
#include "tests/scenes/PictureChecks.h"
#include "tests/support/MainSceneRun.h"
#include "world/Game.h"
#include "world/WorldTemplates.h"

namespace {

// Tests red, green and blue only, ignoring alpha: (11, 11, 11) counts as black, (12, 0, 0) does
// not.
bool NearlyBlack(const std::uint8_t* p) { return p[0] < 12 && p[1] < 12 && p[2] < 12; }

TEST(WideWindow, TheSidesOfALandscapeWindowShowTheWorld) {
  picturechecks::OffscreenGl gl(960, 540);
  if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
  std::string error;
  std::unique_ptr<engine::UiRenderer> ui = engine::UiRenderer::CreateGl(error);
  ASSERT_TRUE(ui) << error;
  WorldLook::Install();
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  engine::PixelRect game;
  {
    // The run lives in an inner block because its render callback and interface system use `gl`
    // and `ui`, which must outlast it. The pixels, size and viewport are copied out for the checks
    // below.
    testsupport::MainSceneRun run(3);
    run.Engine().AddSystem(engine::FramePhase::Render, 0, [&] { gl.renderer->RenderFrame(gl.window.DrawableSize()); });
    run.Engine().GetService<engine::UiSystem>().SetRenderer(ui.get(), [&] { return gl.window.DrawableSize(); });
    Autopilot::Install(run.Engine());
    run.Step(420);
    ASSERT_TRUE(Game::Instance() && Game::Instance()->IsPlaying());
    ASSERT_TRUE(gl.renderer->ReadPixels(w, h, px));
    game = gl.renderer->Viewport();
    if (const char* keep = std::getenv("ZP_KEEP_PICTURE")) engine::Screenshot::WritePng(keep, w, h, px, error);
  }
  // The hook is static, so if left set it would carry over into later tests in the same process.
  WorldVisuals::hook = nullptr;
  ui.reset();

  ASSERT_EQ(w, 960);
  EXPECT_EQ(game, engine::LetterboxRect(engine::Vector2(960.0f, 540.0f))) << "the game area stays 9:16";
  const picturechecks::Picture picture(w, h, px);
  const float side = static_cast<float>(game.x) / static_cast<float>(w);
  // At 540 high a 9:16 area is about 304 wide, leaving some 328 pixels on each side, a share of
  // about 0.34. The bound also keeps the strips below from being empty.
  ASSERT_GT(side, 0.2f);
  const auto blackShare = [&](float x0, float x1) {
    // Truncates both edges just as CountIn does, so the divisor equals the number of pixels
    // visited.
    const int all = (static_cast<int>(x1 * w) - static_cast<int>(x0 * w)) * h;
    return static_cast<float>(picture.CountIn(x0, 0.0f, x1, 1.0f, NearlyBlack)) / static_cast<float>(all);
  };
  EXPECT_LT(blackShare(0.0f, side), 0.05f) << "the left side shows the world";
  // Mirrors the left share, which relies on the game area being centred.
  EXPECT_LT(blackShare(1.0f - side, 1.0f), 0.05f) << "the right side shows the world";
  EXPECT_GT(picture.DistinctColours(), 100u);
}

}  // namespace
