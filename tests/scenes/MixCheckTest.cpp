// The mix as a player hears it: a minute of autopilot play mixed offline on the game's
// clock, then measured. The sum keeps a decibel of headroom, the music and the effects
// are each clearly audible, and the pellet and turn sounds, which fire many times a
// second, stay well under the music instead of burying it. Levels are RMS in dB of full scale over
// three-second windows (the short-term span of loudness meters), a second apart.
// ZP_KEEP_WAV=FILE writes the mix for listening; the levels are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OfflineMixBackend.h"
#include "play/autopilot/Autopilot.h"
#include "tests/support/MainSceneRun.h"
#include "world/Game.h"

namespace {

enum Stem { Music, PelletsAndTurns, OtherEffects, Stems };

Stem StemOf(const engine::AudioClip& clip) {
  const std::string file = std::filesystem::path(clip.Path()).filename().string();
  if (file.starts_with("music")) return Music;
  if (file.starts_with("pellet") || file.starts_with("turn")) return PelletsAndTurns;
  return OtherEffects;
}

// RMS level in dB of full scale of frames [from, to) of stereo `samples` (-120 when silent).
float LevelDb(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from * 2; i < to * 2 && i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
  const double mean = sum / static_cast<double>(std::max<std::size_t>(1, (to - from) * 2));
  return mean > 1e-12 ? static_cast<float>(10.0 * std::log10(mean)) : -120.0f;
}

float Percentile(std::vector<float> values, float share) {
  if (values.empty()) return -120.0f;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<float>(values.size() - 1))];
}

TEST(MixCheck, AMinuteOfPlayNeverClipsAndThePelletsDoNotBuryTheMusic) {
  const engine::AudioBackendKind before = engine::AudioSystem::PreferredBackend();
  engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Offline);
  std::vector<float> mix;
  std::vector<std::vector<float>> stems(Stems);
  int rate = 0;
  {
    testsupport::MainSceneRun run(7);
    auto* offline = dynamic_cast<engine::OfflineMixBackend*>(&engine::AudioSystem::Get().Backend());
    ASSERT_NE(offline, nullptr);
    offline->SetStems(Stems, [](const engine::AudioClip& clip) { return static_cast<int>(StemOf(clip)); });
    Autopilot::Install(run.Engine());
    rate = offline->SampleRate();
    const int perFrame = rate / 60;  // the fixed step
    int playing = 0;
    for (int frame = 0; frame < 60 * 75 && playing < 60 * 60; ++frame) {
      run.Step(1);
      offline->Render(perFrame);
      if (Game::Instance() && Game::Instance()->IsPlaying()) ++playing;
    }
    EXPECT_GE(playing, 60 * 60) << "a minute of play";
    mix = offline->Mix();
    for (int s = 0; s < Stems; ++s) stems[static_cast<std::size_t>(s)] = offline->Stem(s);
  }
  engine::AudioSystem::SetPreferredBackend(before);

  if (const char* keep = std::getenv("ZP_KEEP_WAV")) {
    std::vector<std::int16_t> pcm(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
      pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    const std::vector<std::uint8_t> wav = engine::AudioClip::EncodeWav(pcm, 2, rate);
    std::ofstream(keep, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
  }

  float peak = 0.0f;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  const float peakDb = 20.0f * std::log10(std::max(peak, 1e-6f));
  float stemPeak[Stems] = {};
  for (int st = 0; st < Stems; ++st)
    for (float s : stems[static_cast<std::size_t>(st)]) stemPeak[st] = std::max(stemPeak[st], std::fabs(s));
  std::printf("peaks: music %.1f, pellets and turns %.1f, other effects %.1f dBFS\n",
              20.0f * std::log10(std::max(stemPeak[Music], 1e-6f)),
              20.0f * std::log10(std::max(stemPeak[PelletsAndTurns], 1e-6f)),
              20.0f * std::log10(std::max(stemPeak[OtherEffects], 1e-6f)));

  // three-second windows a second apart, over the whole session
  const std::size_t frames = mix.size() / 2, window = static_cast<std::size_t>(rate) * 3;
  std::vector<float> music, pellets, effects, over;
  for (std::size_t at = 0; at + window <= frames; at += static_cast<std::size_t>(rate)) {
    const float m = LevelDb(stems[Music], at, at + window);
    const float p = LevelDb(stems[PelletsAndTurns], at, at + window);
    std::vector<float> allEffects(stems[PelletsAndTurns].begin() + static_cast<std::ptrdiff_t>(at * 2),
                                  stems[PelletsAndTurns].begin() + static_cast<std::ptrdiff_t>((at + window) * 2));
    for (std::size_t i = 0; i < allEffects.size(); ++i) allEffects[i] += stems[OtherEffects][at * 2 + i];
    const float e = LevelDb(allEffects, 0, window);
    music.push_back(m);
    pellets.push_back(p);
    effects.push_back(e);
    if (m > -60.0f && p > -60.0f) over.push_back(p - m);
  }
  const float musicMedian = Percentile(music, 0.5f), effectsLoudest = Percentile(effects, 1.0f);
  const float pelletsOverMusic = Percentile(over, 0.95f);
  std::printf("mix peak %.1f dBFS; music median %.1f dB; effects median %.1f, loudest %.1f dB; "
              "pellets and turns median %.1f dB, over the music by %.1f dB (median) / %.1f dB (95th percentile)\n",
              peakDb, musicMedian, Percentile(effects, 0.5f), effectsLoudest, Percentile(pellets, 0.5f),
              Percentile(over, 0.5f), pelletsOverMusic);

  // a decibel of headroom: another seed's unlucky pile-up of sounds must not clip either
  EXPECT_LT(peakDb, -1.0f) << "the mix comes too near clipping";
  EXPECT_GT(musicMedian, -30.0f) << "the music is too quiet to hear";
  EXPECT_GT(effectsLoudest, -30.0f) << "the effects are too quiet to hear";
  ASSERT_FALSE(over.empty()) << "pellets and music should play together";
  EXPECT_LT(pelletsOverMusic, -4.0f) << "the pellet and turn sounds bury the music";
}

}  // namespace
