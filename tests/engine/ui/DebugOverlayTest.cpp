// The debug overlay on the offscreen driver: a drawer's shapes reach the picture, in the
// game area's coordinates, and a removed drawer draws nothing; recorded frame figures
// show as the frame graph on the left, a third of the way down (below the testers' menu
// buttons).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/DebugOverlay.h"
#include "tests/support/UiTaps.h"

namespace {

TEST(DebugOverlay, DrawersPaintOverTheFrameUntilRemoved) {
  engine::Engine engine;
  engine.Time().fixedStep = true;
  engine::Window window;
  engine::Window::Settings settings;
  settings.offscreen = true;
  settings.vsync = false;
  if (!window.Open(settings)) GTEST_SKIP() << "no OpenGL context (set SDL_VIDEODRIVER=offscreen)";
  std::string error;
  auto renderer = engine::CreateGlRenderer(error);
  if (!renderer) GTEST_SKIP() << "the OpenGL context is unsuitable: " << error;
  engine.AddSystem(engine::FramePhase::Render, 0, [&] { renderer->RenderFrame(window.DrawableSize()); });
  ASSERT_TRUE(engine::DebugOverlay::Install(window.NativeWindow(), window.NativeContext()));

  const engine::Vector2 screen = engine::Input::ScreenSize();
  const int id = engine::DebugOverlay::AddDrawer([screen](engine::DebugDraw& draw) {
    draw.FilledRect({0.0f, 0.0f}, {screen.x * 0.5f, screen.y * 0.5f}, engine::Color(1.0f, 0.0f, 0.0f));
    draw.Text({10.0f, screen.y * 0.75f}, "row 12  segment Plaza");
  });
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  auto red = [&](int x, int y) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
  };
  engine.StepFrames(2);
  ASSERT_TRUE(renderer->ReadPixels(w, h, rgba));
  EXPECT_TRUE(red(w / 4, h / 4)) << "the top-left quarter of the game area";
  EXPECT_FALSE(red(w * 3 / 4, h * 3 / 4));

  engine::DebugOverlay::RemoveDrawer(id);
  engine.StepFrames(2);
  ASSERT_TRUE(renderer->ReadPixels(w, h, rgba));
  EXPECT_FALSE(red(w / 4, h / 4));

  // Nothing recorded yet: no graph. A few seconds of frames: its plots and captions.
  auto brightInCorner = [&] {
    int bright = 0;
    for (int y = h * 36 / 100; y < h * 55 / 100; ++y)
      for (int x = 0; x < w / 2; ++x) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        if (p[0] > 100 || p[1] > 100) ++bright;
      }
    return bright;
  };
  EXPECT_EQ(brightInCorner(), 0);
  for (int frame = 0; frame < 400; ++frame)
    engine::DebugOverlay::Graph().Record(static_cast<float>(4 + frame % 7), 20 + frame % 5, frame % 60 == 0 ? 3 : 0);
  EXPECT_EQ(engine::DebugOverlay::Graph().Count(), engine::FrameGraph::Capacity);
  engine.StepFrames(2);
  ASSERT_TRUE(renderer->ReadPixels(w, h, rgba));
  EXPECT_GT(brightInCorner(), 200);
  engine::DebugOverlay::Shutdown();
  EXPECT_FALSE(engine::DebugOverlay::IsInstalled());
}

// Headless, the overlay still lays its buttons out and hands them engine::Input's
// pointer: a press and release over a button clicks it, one beside it does not, and the
// button's rectangle is what the interface below is kept from. A drawer may remove
// itself and add another while the drawers run.
TEST(DebugOverlay, HeadlessButtonsTakeThePointerAndDrawersMayComeAndGoWhileDrawing) {
  engine::Engine engine;
  engine.Time().fixedStep = true;
  engine::Input::SetScreen({540.0f, 960.0f}, 0.0f);
  ASSERT_TRUE(engine::DebugOverlay::InstallHeadless());
  int clicks = 0, onceRuns = 0, laterRuns = 0;
  engine::DebugOverlay::AddDrawer([&](engine::DebugDraw& draw) {
    if (draw.Button("Press\nme", {100.0f, 200.0f}, {80.0f, 40.0f}, 14.0f, engine::Color(0.2f, 0.2f, 0.4f))) ++clicks;
  });
  int once = 0;
  once = engine::DebugOverlay::AddDrawer([&](engine::DebugDraw&) {
    ++onceRuns;
    engine::DebugOverlay::RemoveDrawer(once);
    engine::DebugOverlay::AddDrawer([&](engine::DebugDraw&) { ++laterRuns; });
  });
  engine.StepFrames(1);
  EXPECT_TRUE(engine::DebugOverlay::CoversPoint({110.0f, 210.0f}));
  EXPECT_FALSE(engine::DebugOverlay::CoversPoint({190.0f, 210.0f}));
  testsupport::TapAt(engine, {190.0f, 220.0f});
  EXPECT_EQ(clicks, 0) << "beside the button";
  testsupport::TapAt(engine, {140.0f, 220.0f});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(onceRuns, 1);
  EXPECT_EQ(laterRuns, 6) << "from the frame after it was added";
  engine::DebugOverlay::Shutdown();
  engine::Input::ReleaseAll();
  engine::Input::SetScreen({1080.0f, 1920.0f}, 0.0f);
}

}  // namespace
