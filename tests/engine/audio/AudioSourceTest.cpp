// Sources on the silent backend: the engine-side clock that "is playing" and waiting
// for a clip to end rely on, headless and with a device alike.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestSupport.h"

namespace {

// Steps an engine in equal 1/60 s frames and compares frame counts with what a source reports:
// whether it plays, its position in the clip and how many sources the system counts as active. The
// fixture supplies an engine, a half-second clip and a source already holding it, so a test only
// has to call Play and step. The last two tests leave the clock aside and check how volume and
// mixer levels combine into a gain.
class AudioSourceClock : public ::testing::Test {
 protected:
  AudioSourceClock() {
    // Frame counts convert to clip time only because every step has the same length; 30 frames are
    // exactly the clip's 0.5 s.
    engine.Time().fixedStep = true;
    // Half a second of silence at 1 kHz: 500 frames.
    clip = &engine::AudioSystem::Get().CreateClip("half", std::vector<std::int16_t>(500, 0), 1, 1000);
    source = &engine::SceneObject::Create("speaker").AddComponent<engine::AudioSource>();
    source->SetClip(clip);
  }
  engine::Engine engine;
  engine::AudioClip* clip;
  engine::AudioSource* source;
};

TEST_F(AudioSourceClock, OneShotPlaysForItsLengthOnRealTimeEvenWhenGameTimeStops) {
  // A time scale of zero freezes scaled game time, so the position can advance only on unscaled
  // time.
  engine.Time().timeScale = 0.0f;
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  engine.StepFrames(29);  // 29/60 s < 0.5 s
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 29.0f / 60.0f, 1e-4f);
  // The 30th frame reaches 30/60 = 0.5 s and ends the clip. The position then goes back to 0
  // instead of resting at the end.
  engine.StepFrames(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Time(), 0.0f);
  EXPECT_EQ(engine::AudioSystem::Get().ActiveSourceCount(), 0u);
}

// Started from a component's Update and watched after the audio step of each frame
// (where the game's routines look): it sounds for exactly its length in frames.
struct PlayAndWatch : engine::Component {
  // Must be set before the first step: Update calls through it without a null check.
  engine::AudioSource* source = nullptr;
  long long startFrame = -1;
  long long endFrame = -1;
  void Update() override {
    // Plays once only; calling Play every frame would restart the clip and it would never end.
    if (startFrame >= 0) return;
    source->Play();
    startFrame = engine::Time::FrameCount();
  }
  void LateUpdate() override {
    if (startFrame >= 0 && endFrame < 0 && !source->IsPlaying()) endFrame = engine::Time::FrameCount();
  }
};

TEST_F(AudioSourceClock, AWaitForAClipStartedInAFrameLastsItsLength) {
  auto& player = engine::SceneObject::Create("player").AddComponent<PlayAndWatch>();
  player.source = source;
  // Ten frames more than the 30 expected, so the end falls inside the run; an endFrame still at -1
  // fails the check below.
  engine.StepFrames(40);
  ASSERT_GE(player.endFrame, 0);
  EXPECT_EQ(player.endFrame - player.startFrame, 30);  // 0.5 s at 60 frames a second
}

TEST_F(AudioSourceClock, LoopWrapsPauseHoldsStopRewinds) {
  source->SetLoop(true);
  source->Play();
  engine.StepFrames(45);  // 0.75 s: 0.25 s into the second pass
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.25f, 1e-3f);

  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  engine.StepFrames(60);
  EXPECT_NEAR(source->Time(), 0.25f, 1e-3f);

  source->UnPause();
  // Six frames add 0.1 s to the held 0.25 s, so playback resumes where it was paused.
  engine.StepFrames(6);
  EXPECT_NEAR(source->Time(), 0.35f, 1e-3f);

  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(source->IsPaused());
  EXPECT_FLOAT_EQ(source->Time(), 0.0f);
  source->UnPause();  // nothing to resume
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceClock, PitchScalesPlayTimeAndPlayRestarts) {
  source->SetPitch(2.0f);
  source->Play();
  engine.StepFrames(15);  // 0.25 s at double speed = 0.5 s of clip
  EXPECT_FALSE(source->IsPlaying());

  source->SetPitch(1.0f);
  source->Play();
  // 11/60 s is about 0.18 s, so the second Play reaches a source that is still sounding.
  engine.StepFrames(11);
  source->Play();  // from the start again
  EXPECT_FLOAT_EQ(source->Time(), 0.0f);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceClock, ChangingTheClipOrDisablingStops) {
  source->Play();
  source->SetClip(&engine::AudioSystem::Get().CreateClip("other", std::vector<std::int16_t>(10, 0), 1, 1000));
  EXPECT_FALSE(source->IsPlaying());

  // The new clip lasts only 10 ms, less than one frame, but no step runs before the deactivation,
  // so the source is still playing when it is switched off.
  source->Play();
  source->GetSceneObject().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(engine::AudioSystem::Get().ActiveSourceCount(), 0u);

  // No clip: nothing plays and nothing is logged.
  testsupport::LogCapture log;
  // Reactivated first, so that the missing clip alone explains why Play has no effect.
  source->GetSceneObject().SetActive(true);
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioSourceClock, DestroyingAPlayingSourceLeavesTheSystemConsistent) {
  // A looping source has no end of its own, so only its destruction can bring the active count to
  // zero.
  source->SetLoop(true);
  source->Play();
  engine::SceneObject::Destroy(source->GetSceneObject());
  engine.StepFrames(3);
  EXPECT_EQ(engine::AudioSystem::Get().ActiveSourceCount(), 0u);
}

TEST(AudioMixer, GroupsChainTheirLevelsAndExposedParametersSetThem) {
  engine::AudioMixer mixer("mix");
  engine::AudioMixerGroup& music = mixer.AddGroup("Music");
  engine::AudioMixerGroup& effects = mixer.AddGroup("SoundEffects");
  mixer.ExposeVolume("Music Volume", music);

  EXPECT_TRUE(mixer.SetFloat("Music Volume", -6.0f));
  // Decibels become a factor of 10^(dB/20): -6 dB gives 0.501. With Master also at -6 dB the
  // factors multiply, 0.501 * 0.501 = 0.251, while the untouched effects group shows Master's
  // 0.501 alone.
  EXPECT_NEAR(music.EffectiveGain(), 0.501f, 1e-3f);
  mixer.Master().SetVolumeDb(-6.0f);
  EXPECT_NEAR(music.EffectiveGain(), 0.251f, 1e-3f);
  EXPECT_NEAR(effects.EffectiveGain(), 0.501f, 1e-3f);

  EXPECT_TRUE(mixer.SetFloat("Music Volume", -200.0f));  // clamped to silence
  float db = 0.0f;
  EXPECT_TRUE(mixer.GetFloat("Music Volume", db));
  // The clamped value is what gets stored, and at this floor the gain is exactly 0, not the 0.0001
  // the formula would give.
  EXPECT_FLOAT_EQ(db, -80.0f);
  EXPECT_FLOAT_EQ(music.EffectiveGain(), 0.0f);
  EXPECT_FALSE(mixer.SetFloat("Nope", 0.0f));
  EXPECT_FALSE(mixer.GetFloat("Nope", db));

  ASSERT_EQ(mixer.FindMatchingGroups("Music").size(), 1u);
  EXPECT_EQ(mixer.FindMatchingGroups("Music")[0], &music);
  EXPECT_EQ(mixer.FindMatchingGroups("Master").size(), 3u);  // every path starts there
}

TEST(AudioSourceGain, FollowsVolumeAndTheMixerGroup) {
  engine::Engine engine;
  engine::AudioMixer& mixer = engine::AudioSystem::Get().CreateMixer("mix");
  engine::AudioMixerGroup& group = mixer.AddGroup("Music");
  auto& source = engine::SceneObject::Create("s").AddComponent<engine::AudioSource>();
  source.SetVolume(1.5f);
  EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
  source.SetVolume(0.5f);
  source.SetOutputAudioMixerGroup(&group);
  // The source follows later changes to its group without being assigned again: 0.5 * 0 = 0 here,
  // then 0.5 * 1 = 0.5 at 0 dB.
  group.SetVolumeDb(-80.0f);
  EXPECT_FLOAT_EQ(source.OutputGain(), 0.0f);
  group.SetVolumeDb(0.0f);
  EXPECT_FLOAT_EQ(source.OutputGain(), 0.5f);
}

}  // namespace
