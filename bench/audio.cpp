// Audio: the cost of a frame with music playing and effects started by name every
// frame (as a pellet streak does), on the silent and the SDL_mixer backends, and
// proof that such frames do not touch the heap once the effect pool has grown; and a
// track change with its fades (the menu's music to a run's and back), which must not
// touch the heap either.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/support/BenchSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "services/audio/BWAudioManager.h"

namespace {

using Brindlewick::BWAudioManager;

void UseFreshDataDirectory() {
  static std::string dir;
  if (!dir.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "zippity-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  dir = pattern;
  engine::Application::UseDataDirectory(dir);
}

void RunAudioFrames(benchmark::State& state, engine::AudioBackendKind backend) {
  engine::Log::SetConsoleEnabled(false);
  UseFreshDataDirectory();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::AudioSystem::SetPreferredBackend(backend);
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    BWAudioManager::Init();
    BWAudioManager::PlayMusic("InGameMusic", "Music", 0.5f);
    const std::string pellet = "PelletPickup";
    const std::string sounds = BWAudioManager::SOUNDS_BANK;
    auto frame = [&] {
      BWAudioManager::Play(pellet, sounds, false, 1.0f, 0.05f);
      engine.Step(1.0f / 60.0f);
    };
    // Warm-up: the fade ends, the pool grows to the number of overlapping pellets and
    // every clip has been handed to the device once.
    for (int i = 0; i < 600; ++i) frame();
    benchsupport::AllocationGuard guard(state);
    for (auto _ : state) frame();
    guard.Finish();
    state.counters["pool"] = static_cast<double>(BWAudioManager::AudioSources().size());
  }
  engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
  Brindlewick::BWPlayerPrefs::Shutdown();
}

void BM_AudioFrameSilent(benchmark::State& state) { RunAudioFrames(state, engine::AudioBackendKind::Null); }
BENCHMARK(BM_AudioFrameSilent);

void BM_AudioFrameSdlMixer(benchmark::State& state) { RunAudioFrames(state, engine::AudioBackendKind::SdlMixer); }
BENCHMARK(BM_AudioFrameSdlMixer);

// Each iteration: a change of track with its fade out and in, and the frames the fades
// take. The first track's fade at set-up is the only one before the measured loop.
void BM_MusicTrackChange(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  UseFreshDataDirectory();
  engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    BWAudioManager::Init();
    const std::string bank = "Music";
    const std::string tracks[2] = {"GarageMusic", "InGameMusic"};
    BWAudioManager::PlayMusic(tracks[0], bank, 0.2f);
    engine.StepFrames(30);
    int next = 1;
    benchsupport::AllocationGuard guard(state);
    for (auto _ : state) {
      BWAudioManager::PlayMusic(tracks[next], bank, 0.2f);
      next = 1 - next;
      engine.StepFrames(30);
    }
    guard.Finish();
  }
  Brindlewick::BWPlayerPrefs::Shutdown();
}
BENCHMARK(BM_MusicTrackChange);

}  // namespace
