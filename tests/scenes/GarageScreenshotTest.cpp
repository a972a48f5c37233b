// The garage as a player first sees it: the Main scene drawn off screen with the game's
// look. The picture must show the selected car's paint around the middle and the
// garage's walls and floor around the car, never a blank frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "foundation/BWPlayerPrefs.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GarageScene.h"
#include "scenes/GameScenes.h"
#include "scenes/WorldLook.h"
#include "tests/support/TestSupport.h"
#include "world/WorldTemplates.h"

namespace {

struct Hsv {
  float hue = 0.0f;  // degrees
  float saturation = 0.0f;
  float value = 0.0f;
};

Hsv ToHsv(float r, float g, float b) {
  const float high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
  Hsv hsv;
  hsv.value = high;
  hsv.saturation = high > 0.0f ? range / high : 0.0f;
  if (range <= 0.0f) return hsv;
  if (high == r) hsv.hue = 60.0f * std::fmod((g - b) / range + 6.0f, 6.0f);
  else if (high == g) hsv.hue = 60.0f * ((b - r) / range + 2.0f);
  else hsv.hue = 60.0f * ((r - g) / range + 4.0f);
  return hsv;
}

float HueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360.0f - d);
}

class Picture {
 public:
  Picture(int width, int height, std::vector<std::uint8_t> rgba) : w(width), h(height), px(std::move(rgba)) {}
  /// Share of the pixels in the rectangle (fractions of the picture) whose colour has
  /// the hue of `colour` (and is clearly coloured, not grey).
  float ShareLike(const engine::Color& colour, float x0, float y0, float x1, float y1, float hueTolerance = 14.0f) const {
    const Hsv want = ToHsv(colour.r, colour.g, colour.b);
    int like = 0, all = 0;
    ForEach(x0, y0, x1, y1, [&](const std::uint8_t* p) {
      const Hsv got = ToHsv(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
      ++all;
      if (got.saturation > 0.25f && got.value > 0.2f && HueDistance(got.hue, want.hue) < hueTolerance) ++like;
    });
    return all ? static_cast<float>(like) / all : 0.0f;
  }
  /// Distinct colours in the whole picture, at 5 bits a channel.
  std::size_t DistinctColours() const {
    std::set<int> colours;
    ForEach(0.0f, 0.0f, 1.0f, 1.0f, [&](const std::uint8_t* p) { colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)); });
    return colours.size();
  }

 private:
  template <class F>
  void ForEach(float x0, float y0, float x1, float y1, F f) const {
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x)
        f(&px[(static_cast<std::size_t>(y) * w + x) * 4]);
  }
  int w, h;
  std::vector<std::uint8_t> px;
};

TEST(GarageScreenshot, TheSelectedCarStandsInTheMiddleOfTheGarage) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Window window;
  engine::Window::Settings settings;
  settings.width = 270;
  settings.height = 480;
  settings.vsync = false;
  settings.offscreen = true;
  if (!window.Open(settings)) GTEST_SKIP() << "no OpenGL context through the offscreen video driver";
  std::string error;
  auto renderer = engine::CreateGlRenderer(error);
  if (!renderer) GTEST_SKIP() << error;

  testsupport::TempDir dir;
  Brindlewick::BWPlayerPrefs::Shutdown();
  ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  WorldLook::Install();
  engine::Color paint;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    engine.AddSystem(engine::FramePhase::Render, 0, [&] { renderer->RenderFrame(window.DrawableSize()); });
    bool dressed = false;
    engine.AddSystem(engine::FramePhase::LateUpdate, 1000, [&] {
      if (!dressed) dressed = WorldLook::DressScene();
    });
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    engine.StepFrames(30);
    ASSERT_NE(GarageScene::Instance(), nullptr);
    ASSERT_NE(CharacterManager::Instance(), nullptr);
    const CharacterObject* selected = CharacterManager::Instance()->SelectedCharacter();
    ASSERT_NE(selected, nullptr);
    paint = selected->Look().bodyColor;
    ASSERT_TRUE(renderer->ReadPixels(w, h, px));
    if (const char* keep = std::getenv("ZP_KEEP_PICTURE")) engine::Screenshot::WritePng(keep, w, h, px, error);
  }
  WorldVisuals::hook = nullptr;
  Brindlewick::BWPlayerPrefs::Shutdown();
  renderer.reset();

  ASSERT_GT(w, 0);
  const Picture picture(w, h, px);
  EXPECT_GT(picture.DistinctColours(), 100u) << "a blank or flat frame";
  // The car's paint fills a good part of the middle of the upper half...
  EXPECT_GT(picture.ShareLike(paint, 0.3f, 0.28f, 0.7f, 0.45f), 0.2f);
  // ...and only there: the set around it is painted in the garage's blues.
  EXPECT_LT(picture.ShareLike(paint, 0.0f, 0.55f, 1.0f, 1.0f), 0.02f);
  const engine::Color garageBlue = engine::Color::FromBytes(110, 132, 220);
  EXPECT_GT(picture.ShareLike(garageBlue, 0.0f, 0.15f, 0.15f, 0.45f, 20.0f), 0.5f) << "the left of the set";
  EXPECT_GT(picture.ShareLike(garageBlue, 0.85f, 0.15f, 1.0f, 0.45f, 20.0f), 0.5f) << "the right of the set";
  EXPECT_GT(picture.ShareLike(garageBlue, 0.0f, 0.6f, 1.0f, 0.95f, 20.0f), 0.5f) << "the floor";
}

}  // namespace
