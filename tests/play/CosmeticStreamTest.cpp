// What is only seen or heard draws from the cosmetic random stream: a seeded run plays
// the same game however many sounds, shakes and idle variations happen on the way.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "play/autopilot/Autopilot.h"
#include "services/audio/BWAudioManager.h"
#include "tests/support/MainSceneRun.h"

namespace {

// Three minutes of autopilot on seed 7 in the shipped Main scene (runs, crashes and
// restarts); the report of the session.
// With `extraCosmetics`, every few frames a random clip of a sound group plays and a
// shake tween starts, as a new sound or animation would add them.
std::string PlayThreeMinutes(bool extraCosmetics) {
  engine::Report::Clear();
  testsupport::MainSceneRun run(7);
  engine::Engine& engine = run.Engine();
  Autopilot::Install(engine);
  engine::SceneObject& shaken = engine::SceneObject::Create("Shaken");
  int frame = 0;
  if (extraCosmetics) {
    engine.AddSystem(engine::FramePhase::Update, 0, [&] {
      ++frame;
      using Brindlewick::BWAudioManager;
      if (frame % 5 == 0) BWAudioManager::Play("turn1", BWAudioManager::SOUNDS_BANK);
      if (frame % 7 == 0) BWAudioManager::Play("PelletPickup", BWAudioManager::SOUNDS_BANK);
      if (frame % 30 == 0) engine::Tweens::ShakePosition(shaken.GetTransform(), 0.4f, engine::Vector3(0.5f));
    });
  }
  run.Step(3 * 60 * 60);
  return engine::Report::ToJson();
}

TEST(CosmeticStreamTest, ExtraSoundsAndShakesLeaveASeededRunUnchanged) {
  PlayThreeMinutes(false);  // the first session of a process also fills the report's once-only entries
  const std::string plain = PlayThreeMinutes(false);
  const std::string decorated = PlayThreeMinutes(true);
  ASSERT_GT(engine::Report::GetInt("play.runs"), 1);  // the bot really played, crashed and went again
  EXPECT_EQ(decorated, plain);
}

}  // namespace
