// Analytics: a round-end event reported every frame (far more than the game sends, one
// per crash) must cost the frame thread next to nothing and never wait for the disk:
// the line is formatted into reused storage and handed to the writer thread.
// Frames follow each other every millisecond (sixteen times the game's rate).
// Figures: per_event_us (mean), p99_frame_us, longest_frame_us over 2,000 frames, and
// lines_written / lines_dropped once the writer has caught up. The measured frames
// must allocate nothing (after a warm-up that builds the reused storage).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AnalyticsFileWriter.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformLifecycle.h"
#include "foundation/BWPlayerPrefs.h"
#include "services/analytics/BWAnalytics.h"
#include "services/analytics/ZippityAnalytics.h"

namespace {

using Clock = std::chrono::steady_clock;

struct RoundEndEveryFrame : engine::Component {
  std::vector<double> seconds;  // reserved ahead
  int frame = 0;
  void Update() override {
    const auto begin = Clock::now();
    ZippityAnalytics::RoundEnd(frame % 2 ? "Enemy" : "Clouds", static_cast<float>(frame % 500), frame * 3,
                               "Market Square");
    const auto end = Clock::now();
    ++frame;
    if (seconds.size() < seconds.capacity()) seconds.push_back(std::chrono::duration<double>(end - begin).count());
  }
};

void BM_AnalyticsEventEveryFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  std::string dir = (std::filesystem::temp_directory_path() / "zippity-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) std::abort();
  Brindlewick::BWPlayerPrefs::Shutdown();
  engine::Application::UseDataDirectory(dir);
  engine::AnalyticsService::Use(nullptr);
  constexpr int Frames = 2000, Warmup = 120;
  for (auto _ : state) {
    auto engine = std::make_unique<engine::Engine>();
    engine->Time().fixedStep = true;
    engine::PlatformLifecycle::Install();
    Brindlewick::BWPlayerPrefs::Init();
    Brindlewick::BWAnalytics::Init();
    auto& reporter = engine::SceneObject::Create("Reporter").AddComponent<RoundEndEveryFrame>();
    reporter.seconds.reserve(Frames + Warmup);
    std::vector<double> frames;
    frames.reserve(Frames);
    engine->StepFrames(Warmup);
    {
      benchsupport::AllocationGuard guard(state);
      for (int i = 0; i < Frames; ++i) {
        const auto begin = Clock::now();
        engine->StepFrames(1);
        const auto end = Clock::now();
        frames.push_back(std::chrono::duration<double>(end - begin).count());
        std::this_thread::sleep_until(begin + std::chrono::milliseconds(1));
      }
      guard.Finish();
    }
    auto& service = static_cast<engine::FileAnalyticsService&>(engine::AnalyticsService::Instance());
    service.Flush();
    std::vector<double> events(reporter.seconds.begin() + Warmup, reporter.seconds.end());
    double total = 0;
    for (double s : events) total += s;
    std::sort(frames.begin(), frames.end());
    state.counters["per_event_us"] = total / static_cast<double>(events.size()) * 1e6;
    state.counters["p99_frame_us"] = frames[static_cast<std::size_t>(0.99 * frames.size())] * 1e6;
    state.counters["longest_frame_us"] = frames.back() * 1e6;
    state.counters["lines_written"] = static_cast<double>(service.Writer().LinesWritten());
    state.counters["lines_dropped"] = static_cast<double>(service.Writer().LinesDropped());
    engine.reset();
    engine::AnalyticsService::Shutdown();
    Brindlewick::BWPlayerPrefs::Shutdown();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_AnalyticsEventEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
