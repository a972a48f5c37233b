// A run as a player sees it a few seconds after pressing Play: the Main scene drawn off
// screen with the game's look while the autopilot drives. The picture is checked
// against the world behind it: road cells near the car look like asphalt, open grass
// cells look green, and the player's paint sits where the car is; the hidden Play
// button leaves no letters behind. Never a blank frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "foundation/BWPlayerPrefs.h"
#include "play/Player.h"
#include "play/autopilot/Autopilot.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "scenes/GameScenes.h"
#include "scenes/WorldLook.h"
#include "tests/scenes/PictureChecks.h"
#include "tests/support/TestSupport.h"
#include "world/Game.h"
#include "world/Grid.h"
#include "world/WorldTemplates.h"
#include "tests/support/MainSceneRun.h"

namespace {

using picturechecks::Hsv;
using picturechecks::Picture;
using picturechecks::SameHue;
using picturechecks::ToHsv;

// Asphalt is a dark, nearly grey blue; lit tops, the sun's angle and blob shadows move
// it only a little.
bool LooksLikeAsphalt(const Hsv& got) { return got.saturation < 0.35f && got.value > 0.1f && got.value < 0.5f; }

// Where the world stood when the picture was taken.
struct Sample {
  engine::Vector3 world;
  bool road = false;
};

TEST(RunScreenshot, AfterAFewSecondsOfAutopilotTheRoadsGrassAndCarAreWhereTheWorldHasThem) {
  picturechecks::OffscreenGl gl;
  if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
  engine::Window& window = gl.window;
  auto& renderer = gl.renderer;
  std::string error;

  // The interface is drawn over the world, as in the game.
  std::unique_ptr<engine::UiRenderer> uiRenderer = engine::UiRenderer::CreateGl(error);
  ASSERT_TRUE(uiRenderer) << error;

  testsupport::TempDir dir;
  Brindlewick::BWPlayerPrefs::Shutdown();
  ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  WorldLook::Install();
  engine::Color paint;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  std::vector<Sample> samples;
  engine::Vector3 carOnScreen;
  std::vector<engine::Vector3> onScreen;
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    engine::Random::InitState(3);
    engine.AddSystem(engine::FramePhase::Render, 0, [&] { renderer->RenderFrame(window.DrawableSize()); });
    engine.GetService<engine::UiSystem>().SetRenderer(uiRenderer.get(), [&] { return window.DrawableSize(); });
    Autopilot::Install(engine);
    testsupport::MarkTutorialDone();  // the menu, not the first launch's run
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    engine.StepFrames(420);  // the menu, Play, and some five seconds of driving

    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->IsPlaying()) << "the autopilot should have started a run";
    ASSERT_NE(Player::Instance(), nullptr);
    ASSERT_NE(CharacterManager::Instance(), nullptr);
    const CharacterObject* selected = CharacterManager::Instance()->SelectedCharacter();
    ASSERT_NE(selected, nullptr);
    paint = selected->Look().bodyColor;
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(renderer->ReadPixels(w, h, px));
    if (const char* keep = std::getenv("ZP_KEEP_PICTURE")) engine::Screenshot::WritePng(keep, w, h, px, error);

    const engine::Vector2 size(static_cast<float>(w), static_cast<float>(h));
    const engine::Vector3 car = Player::Instance()->GetTransform().Position();
    carOnScreen = camera->WorldToScreenPoint(car + engine::Vector3(0.0f, 0.3f, 0.0f), size);
    // Open cells from the car's row to six rows ahead: road cells at a corner of the
    // asphalt (clear of the pellet in the middle and the dashes along it), grass cells
    // in their middle, none under a prop or the cars.
    const engine::Vector3 origin = game->GetTransform().Position();
    const Point at = game->PlayerPoint();
    for (int z = at.z + 1; z <= at.z + 6; ++z)
      for (int x = at.x - 4; x <= at.x + 4; ++x) {
        if (x < 0 || x >= Grid::Columns) continue;
        const GridCell& cell = game->GetGrid()[Point(x, z)];
        if (!(cell.point == Point(x, z)) || cell.isProp != cell.isRoad) continue;
        if (!cell.isRoad && cell.group != GridCellGroup::Grass) continue;
        const engine::Vector3 offset = cell.isRoad ? engine::Vector3(0.3f, 0.0f, 0.3f) : engine::Vector3(0.0f);
        samples.push_back(
            {origin + engine::Vector3(static_cast<float>(x), 0.0f, static_cast<float>(z)) + offset, cell.isRoad});
        onScreen.push_back(camera->WorldToScreenPoint(samples.back().world, size));
      }

    // The interface alone, over the bare background: the next frame with the world
    // unseen. The Play button has shrunk away for the run and must leave nothing in
    // the lower part of the screen (laid out in its shrunken box, its label once
    // stacked "P l a y" there one letter a line, at full size).
    engine::Camera::Main()->SetCullingMask(0);
    engine.StepFrames(1);
    std::vector<std::uint8_t> interface;
    int iw = 0, ih = 0;
    ASSERT_TRUE(renderer->ReadPixels(iw, ih, interface));
    const Picture ui(iw, ih, interface);
    const std::uint8_t* background = ui.Pixel(iw / 2, ih * 3 / 5);
    const int drawn = ui.CountIn(0.2f, 0.6f, 0.8f, 1.0f, [&](const std::uint8_t* p) {
      for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - background[c]) > 8) return true;
      return false;
    });
    EXPECT_EQ(drawn, 0) << "the hidden Play button left something on the screen";
  }
  WorldVisuals::hook = nullptr;
  Brindlewick::BWPlayerPrefs::Shutdown();
  uiRenderer.reset();
  renderer.reset();

  ASSERT_GT(w, 0);
  const Picture picture(w, h, px);
  EXPECT_GT(picture.DistinctColours(), 100u) << "a blank or flat frame";

  // The car is on the picture, in its lower half (the road ahead is what matters), and
  // its paint fills a good part of the spot where it is (the cabin and the wheels the
  // rest), far more than anywhere else near it.
  ASSERT_GT(carOnScreen.z, 0.0f);
  const int cx = static_cast<int>(carOnScreen.x), cy = static_cast<int>(carOnScreen.y);
  ASSERT_TRUE(picture.Contains(cx, cy)) << cx << "," << cy;
  EXPECT_GT(cy, h / 2) << "the car sits in the lower half, with the road ahead above it";
  const Hsv paintHsv = ToHsv(std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(paint.r * 255),
                                                         static_cast<std::uint8_t>(paint.g * 255),
                                                         static_cast<std::uint8_t>(paint.b * 255)}
                                 .data());
  const auto isPaint = [&](const Hsv& p) { return SameHue(p, paintHsv, 14.0f); };
  const float atCar = picture.ShareAround(cx, cy, w / 30, isPaint);
  EXPECT_GT(atCar, 0.12f) << "the player's paint at the car";
  EXPECT_GT(atCar, 4.0f * picture.ShareAround(w / 2, h * 3 / 4, w / 2, isPaint))
      << "the paint is the car's, not the ground's";

  // The player's car stands apart from the enemies' look-alike cars by its ring.
  // Its ring glows cyan on the road around it: nothing else near a car has that colour.
  const Hsv glow = ToHsv(std::array<std::uint8_t, 3>{90, 220, 255}.data());
  const float ring = picture.ShareAround(cx, cy, w / 15, [&](const Hsv& c) { return SameHue(c, glow, 15.0f); });
  EXPECT_GT(ring, 0.03f) << "the ring under the player's car";

  // Road and grass where the grid has them. A tall house in a nearer row may hide a few
  // cells, so most of them, not all, must show their ground.
  const Hsv grass = ToHsv(std::array<std::uint8_t, 3>{120, 205, 95}.data());
  int roads = 0, roadsSeen = 0, grasses = 0, grassesSeen = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int x = static_cast<int>(onScreen[i].x), y = static_cast<int>(onScreen[i].y);
    if (!picture.Contains(x, y) || onScreen[i].z <= 0.0f) continue;
    const Hsv p = picture.At(x, y);
    if (samples[i].road) {
      ++roads;
      if (LooksLikeAsphalt(p)) ++roadsSeen;
    } else {
      ++grasses;
      if (SameHue(p, grass, 25.0f)) ++grassesSeen;
    }
  }
  ASSERT_GE(roads, 5) << "the car drives on a road: there must be road cells around it";
  EXPECT_GE(roadsSeen * 10, roads * 7) << roadsSeen << " of " << roads << " road cells look like asphalt";
  if (grasses >= 5) {
    EXPECT_GE(grassesSeen * 10, grasses * 7) << grassesSeen << " of " << grasses << " grass cells look green";
  }
}

}  // namespace
