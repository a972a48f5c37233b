// The SDL_mixer backend on SDL's dummy driver: pitched plays, more voices than the
// mixer starts with, and clips unloaded under a playing source, without an error line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestSupport.h"

namespace {

// An engine on the SDL_mixer backend over SDL's dummy driver. Once the engine is gone
// the null backend is put back, and nothing the case did (its teardown included) may
// have logged an error.
class SdlMixerBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::SdlMixer);
    engine.emplace();
    engine->Time().fixedStep = true;
  }
  void TearDown() override {
    engine.reset();
    engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  }

  testsupport::LogCapture log;
  std::optional<engine::Engine> engine;
};

TEST_F(SdlMixerBackend, PitchedAndManyVoicesPlayCleanlyOnTheDummyDriver) {
  engine::AudioSystem& system = engine::AudioSystem::Get();
  EXPECT_EQ(std::string(system.Backend().Name()), "sdl_mixer");

  // A one-second tone, played at three pitches: the engine's clock follows the pitch.
  std::vector<std::int16_t> tone(22050);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
  engine::AudioClip& clip = system.CreateClip("tone", tone, 1, 22050);
  struct Case {
    float pitch;
    int framesToEnd;
  };
  const Case cases[] = {{0.5f, 120}, {1.0f, 60}, {2.0f, 30}};
  std::vector<engine::AudioSource*> sources;
  for (const Case& c : cases) {
    auto& s = engine::SceneObject::Create("pitched").AddComponent<engine::AudioSource>();
    s.SetClip(&clip);
    s.SetPitch(c.pitch);
    s.Play();
    sources.push_back(&s);
  }
  for (int frame = 1; frame <= 121; ++frame) {
    engine->StepFrames(1);
    for (std::size_t i = 0; i < sources.size(); ++i) {
      // Within a frame of the end either way is right (sums of 1/60 s round).
      if (frame < cases[i].framesToEnd) {
        EXPECT_TRUE(sources[i]->IsPlaying()) << cases[i].pitch << " at " << frame;
      } else if (frame > cases[i].framesToEnd) {
        EXPECT_FALSE(sources[i]->IsPlaying()) << cases[i].pitch << " at " << frame;
      }
    }
  }

  // Forty voices at once: the mixer grows past its first sixteen channels.
  std::vector<engine::AudioSource*> crowd;
  for (int i = 0; i < 40; ++i) {
    auto& s = engine::SceneObject::Create("crowd").AddComponent<engine::AudioSource>();
    s.SetClip(&clip);
    s.SetLoop(true);
    s.Play();
    crowd.push_back(&s);
  }
  engine->StepFrames(10);
  for (engine::AudioSource* s : crowd) EXPECT_TRUE(s->IsPlaying());

  // Unloading the clip stops its sources; the next play reads it again.
  system.UnloadClip(clip);  // made in code: kept, nothing to read back
  engine::AudioClip* coin = system.LoadClip("coin");
  ASSERT_NE(coin, nullptr);
  crowd[0]->SetClip(coin);
  crowd[0]->Play();
  system.UnloadClip(*coin);
  EXPECT_FALSE(crowd[0]->IsPlaying());
  crowd[0]->Play();
  EXPECT_TRUE(crowd[0]->IsPlaying());
  engine->StepFrames(60);
}

// The device opens on a worker while the game reads its sounds: a sound started before
// the opening finished waits for it and plays on the mixer, and clips read meanwhile
// still get their device copies (they play cleanly, with no error line).
TEST_F(SdlMixerBackend, ADeviceOpenedAheadTakesTheSoundsReadMeanwhile) {
  engine::AudioSystem& system = engine::AudioSystem::Get();
  system.OpenBackendAhead();
  engine::AudioClip* coin = system.LoadClip("coin");
  engine::AudioClip* click = system.LoadClip("button_click");
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(click, nullptr);
  auto& first = engine::SceneObject::Create("first").AddComponent<engine::AudioSource>();
  first.SetClip(coin);
  first.Play();
  EXPECT_TRUE(first.IsPlaying());
  EXPECT_EQ(std::string(system.Backend().Name()), "sdl_mixer");
  engine->StepFrames(2);
  auto& second = engine::SceneObject::Create("second").AddComponent<engine::AudioSource>();
  second.SetClip(click);
  second.Play();
  engine->StepFrames(30);
  EXPECT_FALSE(second.IsPlaying());  // a short click, played out on the engine's clock
}

}  // namespace
