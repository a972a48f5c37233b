// The offline mix: what voices add up to, sample by sample, on the game's clock.
#include "engine/audio/OfflineMixBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioClip;
using engine::OfflineMixBackend;

// `frames` frames of one level (a share of full scale) at the mix's own rate.
AudioClip Level(float level, int frames, int channels = 1, int rate = 1000) {
  AudioClip clip("level", "");
  clip.SetSamples(std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels),
                                            static_cast<std::int16_t>(std::lround(level * 32768.0f))),
                  channels, rate);
  return clip;
}

float At(const std::vector<float>& stereo, int frame) { return stereo[static_cast<std::size_t>(frame) * 2]; }

TEST(OfflineMix, VoicesSumUnclippedAtTheirGainsAndEndWithTheirClips) {
  OfflineMixBackend mix(1000);
  const AudioClip loud = Level(0.75f, 100), quiet = Level(0.5f, 300);
  mix.StartVoice(loud, 1.0f, false, 1.0f);
  mix.StartVoice(quiet, 1.0f, false, 0.8f);
  mix.Render(200);
  EXPECT_NEAR(At(mix.Mix(), 50), 0.75f + 0.4f, 1e-3f) << "a sum past full scale is kept, not clipped";
  EXPECT_NEAR(mix.Mix()[101], 0.75f + 0.4f, 1e-3f) << "a mono clip sounds in the right channel too";
  EXPECT_NEAR(At(mix.Mix(), 150), 0.4f, 1e-3f) << "the short clip has ended";
  EXPECT_EQ(mix.ActiveVoices(), 1);
  mix.Render(200);
  EXPECT_NEAR(At(mix.Mix(), 350), 0.0f, 1e-6f);
  EXPECT_EQ(mix.ActiveVoices(), 0);
}

TEST(OfflineMix, PitchPausesLoopsStopsAndStems) {
  OfflineMixBackend mix(1000);
  mix.SetStems(2, [](const AudioClip& clip) { return clip.Channels() == 2 ? 0 : 1; });
  const AudioClip music = Level(0.25f, 100, 2), effect = Level(0.5f, 100);
  const int loop = mix.StartVoice(music, 1.0f, true, 1.0f);
  const int fast = mix.StartVoice(effect, 2.0f, false, 1.0f);
  mix.Render(80);
  EXPECT_NEAR(At(mix.Stem(1), 40), 0.5f, 1e-3f);
  EXPECT_NEAR(At(mix.Stem(1), 60), 0.0f, 1e-6f) << "twice the pitch, half the length";
  EXPECT_NEAR(At(mix.Stem(0), 60), 0.25f, 1e-3f);
  mix.PauseVoice(loop);
  mix.Render(10);
  EXPECT_NEAR(At(mix.Mix(), 85), 0.0f, 1e-6f) << "paused";
  mix.ResumeVoice(loop);
  mix.Render(300);
  EXPECT_NEAR(At(mix.Mix(), 380), 0.25f, 1e-3f) << "the loop goes round";
  mix.SetVoiceGain(loop, 0.5f);
  mix.Render(10);
  EXPECT_NEAR(At(mix.Mix(), 395), 0.125f, 1e-3f);
  mix.ReleaseVoice(loop);  // the loop plays out to the clip's end, then stops
  mix.Render(200);
  EXPECT_EQ(mix.ActiveVoices(), 0);
  mix.StopVoice(fast);  // an ended voice may be stopped again harmlessly
  EXPECT_EQ(mix.Mix().size(), mix.Stem(0).size());
}

}  // namespace
