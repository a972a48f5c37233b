// A car caught by the cloud wall is seen being swallowed: the crash is framed from
// above, the wall a white bank rolling over it, and the car's paint still shows
// through the mist. Drawn off screen, with the wall moved up behind the car so that it
// catches it through the physics world as in a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Screenshot.h"
#include "play/Player.h"
#include "play/autopilot/Autopilot.h"
#include "play/visuals/CloudsCrashFraming.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "scenes/WorldLook.h"
#include "tests/scenes/PictureChecks.h"
#include "tests/support/MainSceneRun.h"
#include "world/Game.h"
#include "world/Tag.h"
#include "world/WorldTemplates.h"
#include "world/scenery/Clouds.h"

namespace {

using picturechecks::Hsv;

TEST(CloudsCrash, TheWallIsSeenTakingTheCarWhichStaysVisible) {
  picturechecks::OffscreenGl gl(540, 960);
  if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
  WorldLook::Install();
  {
    testsupport::MainSceneRun run(3);
    run.Engine().AddSystem(engine::FramePhase::Render, 0, [&] { gl.renderer->RenderFrame(gl.window.DrawableSize()); });
    Autopilot::Install(run.Engine());
    run.Step(420);  // the menu, Play and a few seconds of driving
    Game* game = Game::Instance();
    ASSERT_TRUE(game && game->IsPlaying());
    ASSERT_NE(game->GetClouds(), nullptr);
    engine::SceneObject* clouds = &game->GetClouds()->GetSceneObject();
    const auto* framing = clouds->GetComponent<CloudsCrashFraming>();
    ASSERT_NE(framing, nullptr);
    const int cloudDeaths = engine::Report::GetInt("play.deaths.Clouds");
    clouds->GetTransform().SetLocalPosition(
        engine::Vector3(0.0f, 0.0f, Player::Instance()->GetTransform().LocalPosition().z - 0.3f));
    run.Step(2);
    ASSERT_FALSE(game->IsPlaying()) << "the wall should have caught the car";
    EXPECT_EQ(engine::Report::GetInt("play.deaths.Clouds"), cloudDeaths + 1);
    run.Step(36);  // the blend to the framing rig, the puffs rolling on

    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const auto* brain = camera->GetSceneObject().GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->LiveCamera(), framing->Rig()) << "a clouds crash has a framing of its own";
    EXPECT_GT(framing->Rolled(), 1.0f) << "the puffs roll on over the car";

    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(gl.renderer->ReadPixels(w, h, px));
    if (const char* keep = std::getenv("ZP_KEEP_PICTURE")) {
      std::string error;
      engine::Screenshot::WritePng(keep, w, h, px, error);
    }
    const picturechecks::Picture picture(w, h, px);
    const engine::Vector3 car = Player::Instance()->GetTransform().Position() + engine::Vector3(0.0f, 0.3f, 0.0f);
    const engine::Vector3 at = camera->WorldToScreenPoint(car, engine::Vector2(w, h));
    ASSERT_GT(at.z, 0.0f);
    ASSERT_TRUE(picture.Contains(static_cast<int>(at.x), static_cast<int>(at.y)));
    const Hsv paint = picturechecks::ToHsv(CharacterManager::Instance()->SelectedCharacter()->Look().bodyColor);
    const float share = picture.ShareAround(static_cast<int>(at.x), static_cast<int>(at.y), w / 20,
                                            [&](const Hsv& p) { return picturechecks::SameHue(p, paint, 16.0f); });
    EXPECT_GT(share, 0.08f) << "the car's paint shows in the clouds";
    // the wall: pale, almost colourless pixels over a good part of the picture
    const int cloud = picture.CountIn(0.0f, 0.0f, 1.0f, 1.0f, [](const std::uint8_t* p) {
      const Hsv c = picturechecks::ToHsv(p);
      return c.value > 0.8f && c.saturation < 0.12f;
    });
    EXPECT_GT(cloud, w * h / 5) << "the wall fills the picture behind the car";
  }
  WorldVisuals::hook = nullptr;
}

}  // namespace
