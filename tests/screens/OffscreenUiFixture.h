#pragma once
// Screens drawn through the real OpenGL path on the offscreen driver: a window, the
// world and interface renderers, the picture read back (and written to $ZP_UI_SHOTS when
// set) and the dark "ink" and light "paper" pixels counted under an element.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace screenstest {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

/// Pixels under a rectangle of the 1080x1920 canvas: the dark ones (letters) and the light
/// ones (a box's paper), of `total`.
struct InkCount {
  int ink = 0, paper = 0, total = 0;
};

class OffscreenUiTest : public ::testing::Test {
 protected:
  /// Opens the window and both renderers; skips the test where there is no OpenGL or no
  /// font (check IsSkipped() and HasFatalFailure() after it).
  void OpenOffscreen() {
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
  /// The frame drawn last, also written as `file` under $ZP_UI_SHOTS when that is set.
  Picture Take(const char* file) {
    Picture p;
    EXPECT_TRUE(renderer->ReadPixels(p.width, p.height, p.rgba));
    if (const char* dir = std::getenv("ZP_UI_SHOTS")) {
      std::string error;
      engine::Screenshot::WritePng(std::string(dir) + "/" + file, p.width, p.height, p.rgba, error);
    }
    return p;
  }
  static InkCount CountInk(const Picture& p, const engine::UiRect& r) {
    const float k = static_cast<float>(p.width) / 1080.0f;
    InkCount count;
    for (int y = static_cast<int>((1920.0f - r.YMax()) * k); y < static_cast<int>((1920.0f - r.y) * k); ++y)
      for (int x = static_cast<int>(r.x * k); x < static_cast<int>(r.XMax() * k); ++x) {
        const std::uint8_t* px = p.At(x, y);
        ++count.total;
        if (px[0] < 110 && px[1] < 110 && px[2] < 130) ++count.ink;
        if (px[0] > 240 && px[1] > 235 && px[2] > 220) ++count.paper;
      }
    return count;
  }

  engine::Engine engine;
  engine::Window window;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::UiRenderer> ui;
};

}  // namespace screenstest
