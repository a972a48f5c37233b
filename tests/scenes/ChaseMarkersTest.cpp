// Chasers the player cannot see are marked at the edge of the picture: over a drawn-look
// autopilot run, every enemy within reach that the camera's own projection puts off the
// picture has a badge, in its car's colour, on the border on its side; no enemy in view
// has one; and cars that come into view from a badge are ringed.
#include "play/visuals/ChaseMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Screenshot.h"
#include "tests/scenes/PictureChecks.h"
#include "engine/render/Camera.h"
#include "play/Player.h"
#include "play/autopilot/Autopilot.h"
#include "play/enemies/Enemy.h"
#include "scenes/WorldLook.h"
#include "tests/support/MainSceneRun.h"
#include "world/Game.h"
#include "world/WorldTemplates.h"

namespace {

struct Unseen {
  engine::Vector2 ndc;  // where the camera would put it, -1..1 across the picture (y up)
  engine::Color paint;
};

TEST(ChaseMarkers, EdgePointCases) {
  const engine::Vector2 inset(0.8f, 0.9f);
  struct Case {
    engine::Vector2 ndc, edge;
    float degrees;
  } cases[] = {
      {{3.0f, 0.0f}, {0.8f, 0.0f}, 0.0f},      // right
      {{0.0f, -5.0f}, {0.0f, -0.9f}, -90.0f},  // below
      {{-2.0f, 2.0f}, {-0.8f, 0.8f}, 135.0f},  // up and left: meets the left side first
      {{0.5f, 1.5f}, {0.3f, 0.9f}, 71.565f},   // above, a little right
  };
  for (const Case& c : cases) {
    float degrees = 0.0f;
    const engine::Vector2 edge = ChaseMarkers::EdgePoint(c.ndc, inset, degrees);
    EXPECT_NEAR(edge.x, c.edge.x, 1e-4f) << c.ndc.x << "," << c.ndc.y;
    EXPECT_NEAR(edge.y, c.edge.y, 1e-4f) << c.ndc.x << "," << c.ndc.y;
    EXPECT_NEAR(degrees, c.degrees, 1e-3f) << c.ndc.x << "," << c.ndc.y;
  }
}

TEST(ChaseMarkers, UnseenChasersWithinReachAreBadgedOnTheirSideInTheirColour) {
  WorldLook::Install();
  {
    testsupport::MainSceneRun run(3);
    Autopilot::Install(run.Engine());
    int framesWithBadges = 0, highlights = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
      run.Step(1);
      Game* game = Game::Instance();
      const engine::Camera* camera = engine::Camera::Main();
      if (!game || !game->IsPlaying() || !camera || !Player::Instance()) continue;
      const ChaseMarkers* markers = camera->GetSceneObject().GetComponent<ChaseMarkers>();
      ASSERT_NE(markers, nullptr);
      highlights = std::max(highlights, markers->ShownHighlights());
      // The enemies the camera itself would leave off a 9:16 picture, within reach.
      const engine::Vector2 size(900.0f, 1600.0f);
      const engine::Vector3 car = Player::Instance()->GetTransform().Position();
      std::vector<Unseen> unseen;
      for (Poolable* p : game->Enemies()) {
        const auto* enemy = dynamic_cast<const Enemy*>(p);
        if (!enemy || enemy->IsDead() || !enemy->GetSceneObject().ActiveInHierarchy()) continue;
        const engine::Vector3 at = enemy->GetTransform().Position() + engine::Vector3(0.0f, 0.3f, 0.0f);
        const engine::Vector3 s = camera->WorldToScreenPoint(at, size);
        const engine::Vector2 ndc(s.x / size.x * 2.0f - 1.0f, 1.0f - s.y / size.y * 2.0f);
        const bool off = s.z <= 0.0f || std::fabs(ndc.x) > 1.0f || std::fabs(ndc.y) > 1.0f;
        const float distance = glm::distance(engine::Vector2(at.x, at.z), engine::Vector2(car.x, car.z));
        // Frames with a car right at the reach or the border are skipped: the badges are
        // placed on the camera's pose of the frame before, which may differ by a hair.
        if (std::fabs(distance - markers->reach) < 0.2f) goto next_frame;
        if (s.z > 0.0f && std::fabs(std::max(std::fabs(ndc.x), std::fabs(ndc.y)) - 1.0f) < 0.08f) goto next_frame;
        if (off && distance <= markers->reach) unseen.push_back({s.z > 0.0f ? ndc : -ndc, engine::Color()});
      }
      ASSERT_EQ(markers->ShownMarkers(), static_cast<int>(std::min<std::size_t>(unseen.size(), 8)))
          << "frame " << frame;
      if (!unseen.empty()) ++framesWithBadges;
      for (int i = 0; i < markers->ShownMarkers(); ++i) {
        // each badge sits near the border of the picture, on the side of some unseen car
        const engine::Vector3 s = camera->WorldToScreenPoint(markers->MarkerObject(i).GetTransform().Position(), size);
        const engine::Vector2 ndc(s.x / size.x * 2.0f - 1.0f, 1.0f - s.y / size.y * 2.0f);
        EXPECT_GT(std::max(std::fabs(ndc.x), std::fabs(ndc.y)), 0.65f) << "frame " << frame;
        EXPECT_LT(std::max(std::fabs(ndc.x), std::fabs(ndc.y)), 1.0f) << "frame " << frame;
        const bool sideMatches = std::any_of(unseen.begin(), unseen.end(), [&](const Unseen& u) {
          return glm::dot(glm::normalize(u.ndc), glm::normalize(ndc)) > 0.8f;
        });
        EXPECT_TRUE(sideMatches) << "frame " << frame << ": a badge at " << ndc.x << "," << ndc.y;
        const engine::Color c = markers->MarkerColor(i);
        EXPECT_FALSE(c.r == 1.0f && c.g == 1.0f && c.b == 1.0f) << "a badge in its car's colour, not plain white";
      }
    next_frame:;
    }
    EXPECT_GT(framesWithBadges, 30) << "chasers should have come near unseen in forty seconds";
    EXPECT_GT(highlights, 0) << "some car should have driven into the picture from a badge";
  }
  WorldVisuals::hook = nullptr;
}

// Drawn: where a badge is, the picture shows its car's colour.
TEST(ChaseMarkers, ABadgeIsDrawnInItsCarsColour) {
  picturechecks::OffscreenGl gl(540, 960);
  if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
  WorldLook::Install();
  bool seen = false;
  {
    testsupport::MainSceneRun run(3);
    run.Engine().AddSystem(engine::FramePhase::Render, 0, [&] { gl.renderer->RenderFrame(gl.window.DrawableSize()); });
    Autopilot::Install(run.Engine());
    std::vector<std::uint8_t> px;
    for (int frame = 0; frame < 60 * 60 && !seen; ++frame) {
      run.Step(1);
      const engine::Camera* camera = engine::Camera::Main();
      const ChaseMarkers* markers = camera ? camera->GetSceneObject().GetComponent<ChaseMarkers>() : nullptr;
      const int wanted = std::getenv("ZP_KEEP_PICTURE") ? 2 : 1;  // two for the picture in the docs
      if (!markers || markers->ShownMarkers() < wanted || frame % 10 != 0) continue;
      int w = 0, h = 0;
      ASSERT_TRUE(gl.renderer->ReadPixels(w, h, px));
      const picturechecks::Picture picture(w, h, px);
      for (int i = 0; i < markers->ShownMarkers(); ++i) {
        const engine::Vector3 at =
            camera->WorldToScreenPoint(markers->MarkerObject(i).GetTransform().Position(), engine::Vector2(w, h));
        const picturechecks::Hsv want = picturechecks::ToHsv(markers->MarkerColor(i));
        const float share =
            picture.ShareAround(static_cast<int>(at.x), static_cast<int>(at.y), 3, [&](const picturechecks::Hsv& p) {
              return want.saturation < 0.25f ? std::fabs(p.value - want.value) < 0.1f
                                             : picturechecks::SameHue(p, want, 12.0f);
            });
        EXPECT_GT(share, 0.8f) << "badge " << i << " at " << at.x << "," << at.y << " in frame " << frame;
      }
      if (const char* keep = std::getenv("ZP_KEEP_PICTURE")) {
        std::string error;
        engine::Screenshot::WritePng(keep, w, h, px, error);
      }
      seen = true;
    }
  }
  WorldVisuals::hook = nullptr;
  EXPECT_TRUE(seen) << "no chaser came near unseen in a minute";
}

}  // namespace
