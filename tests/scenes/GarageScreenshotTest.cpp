// The garage as a player first sees it: the Main scene drawn off screen with the game's
// look. The picture must show the selected car's paint around the middle and the
// garage's walls and floor around the car, never a blank frame.
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "tests/scenes/PictureChecks.h"
#include "tests/support/TestSupport.h"
#include "world/WorldTemplates.h"
#include "tests/support/MainSceneRun.h"

namespace {

using picturechecks::Picture;

TEST(GarageScreenshot, TheSelectedCarStandsInTheMiddleOfTheGarage) {
  picturechecks::OffscreenGl gl;
  if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
  engine::Window& window = gl.window;
  auto& renderer = gl.renderer;
  std::string error;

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
    testsupport::MarkTutorialDone();  // the menu, not the first launch's run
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
