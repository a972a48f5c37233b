// Tall things between the camera and the player's car turn see-through while they
// cover it: in a drawn autopilot run the car's paint shows in every sampled frame, even
// on seed 1, whose start cell has a barn between the camera and the car.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "foundation/BWPlayerPrefs.h"
#include "play/Player.h"
#include "play/autopilot/Autopilot.h"
#include "play/visuals/OccluderFader.h"
#include "play/visuals/SeeThroughOccluder.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "scenes/GameScenes.h"
#include "scenes/WorldLook.h"
#include "tests/scenes/PictureChecks.h"
#include "tests/support/TestSupport.h"
#include "world/Game.h"
#include "world/WorldTemplates.h"
#include "tests/support/MainSceneRun.h"

namespace {

using picturechecks::Hsv;
using picturechecks::Picture;

TEST(SeeThrough, SegmentAndBoxCases) {
  const engine::Vector3 low(0.0f), high(1.0f);
  struct Case {
    engine::Vector3 from, to;
    bool hits;
  } cases[] = {
      {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true},       // straight through
      {{-1, 0.5f, 0.5f}, {-0.1f, 0.5f, 0.5f}, false},  // stops short of the box
      {{0.5f, 3, 0.5f}, {0.5f, 0.5f, 0.5f}, true},     // ends inside
      {{-1, 2, 0.5f}, {2, 2, 0.5f}, false},            // passes above, parallel to a face
      {{-1, -1, 0.5f}, {2, 2.5f, 0.5f}, true},         // diagonal through a corner region
      {{-1, 1.5f, 0.5f}, {1.5f, -1, 0.5f}, true},     {{2, 0.5f, -1}, {3, 0.5f, 2}, false},  // beside it
  };
  for (const Case& c : cases)
    EXPECT_EQ(OccluderFader::SegmentHitsBox(c.from, c.to, low, high), c.hits)
        << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << "," << c.to.y << "," << c.to.z;
}

TEST(SeeThrough, TheCarsPaintShowsInEverySampledFrameOfATwentySecondRun) {
  picturechecks::OffscreenGl gl(540, 960);
  if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
  testsupport::TempDir dir;
  Brindlewick::BWPlayerPrefs::Shutdown();
  ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
  WorldLook::Install();
  int sampled = 0, whileCovered = 0;
  float faintest = 1.0f;
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    engine::Random::InitState(1);
    engine.AddSystem(engine::FramePhase::Render, 0, [&] { gl.renderer->RenderFrame(gl.window.DrawableSize()); });
    Autopilot::Install(engine);
    testsupport::MarkTutorialDone();  // the menu, not the first launch's run
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    ASSERT_NE(CharacterManager::Instance(), nullptr);
    const engine::Color paint = CharacterManager::Instance()->SelectedCharacter()->Look().bodyColor;
    const Hsv paintHsv = picturechecks::ToHsv(paint);
    std::vector<std::uint8_t> px;
    for (int frame = 0; frame < 20 * 60 + 180; ++frame) {
      engine.StepFrames(1);
      Game* game = Game::Instance();
      // every fifth of a second of play, once the camera has settled on the run
      if (!game || !game->IsPlaying() || frame % 12 != 0) continue;
      const engine::Camera* camera = engine::Camera::Main();
      ASSERT_NE(camera, nullptr);
      bool covered = false;
      for (const SeeThroughOccluder* o : SeeThroughOccluder::All()) covered = covered || o->Covering();
      int w = 0, h = 0;
      ASSERT_TRUE(gl.renderer->ReadPixels(w, h, px));
      const Picture picture(w, h, px);
      const engine::Vector3 car = Player::Instance()->GetTransform().Position() + engine::Vector3(0.0f, 0.3f, 0.0f);
      const engine::Vector3 at = camera->WorldToScreenPoint(car, engine::Vector2(w, h));
      if (at.z <= 0.0f || !picture.Contains(static_cast<int>(at.x), static_cast<int>(at.y))) continue;
      const float share =
          picture.ShareAround(static_cast<int>(at.x), static_cast<int>(at.y), w / 16,
                              [&](const Hsv& p) { return picturechecks::SameHue(p, paintHsv, 16.0f); });
      ++sampled;
      if (covered) ++whileCovered;
      if (share < faintest) {
        faintest = share;
        if (const char* keep = std::getenv("ZP_KEEP_PICTURE")) {
          std::string error;
          engine::Screenshot::WritePng(keep, w, h, px, error);
        }
      }
      EXPECT_GT(share, 0.08f) << "at " << at.x << "," << at.y << " frame " << frame
                              << (covered ? " (something covers the car)" : "");
    }
  }
  WorldVisuals::hook = nullptr;
  Brindlewick::BWPlayerPrefs::Shutdown();
  EXPECT_GT(sampled, 60) << "the run should have lasted the twenty seconds";
  EXPECT_GT(whileCovered, 0) << "seed 1 starts behind a barn: some frames must have had something over the car";
}

}  // namespace
