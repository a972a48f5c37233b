// Preferences: what a persisted change costs the frame thread when the game makes one
// per frame (a coin collected), and the longest one, which must stay well inside a
// frame (under 2 ms) even while the store folds its log back into the database.
// A change only updates the store's memory; the frame's end hands it to the writer
// thread and the next frame's start waits for that commit. So besides the change
// itself (per_change_us mean, p99_us, p999_us, longest_change_us over 10,000 changes,
// 3,000 paced)
// the whole frame is timed (p99_frame_us, longest_frame_us): it holds the hand-over
// and the wait, and late_commits counts the frames that went on without the last
// frame's commit done (a kill then could lose it too). Frames follow each other at once (as in a headless run) or, in
// the paced run, one every millisecond (still far faster than a screen refreshes), when the commit overlaps the gap as
// it overlaps drawing and presenting in a window. The longest figures are sensitive to a busy machine: a thread the
// scheduler takes off its core shows up in them. So the changes during which the thread was preempted (an involuntary
// context switch) are counted (preempted_changes) and longest_unpreempted_us leaves them out.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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
#include "engine/platform/Application.h"
#include "engine/platform/PlatformLifecycle.h"
#include "engine/platform/PreferenceStore.h"
#include "foundation/BWPlayerPrefs.h"
#include "foundation/ObservablePrefInt.h"

namespace {

using Clock = std::chrono::steady_clock;

// Collects one coin a frame into a persisted observable and times each change.
struct CoinCollector : engine::Component {
  ObservablePrefInt coins{"Player_Coins", 0};
  std::vector<double> seconds;  // reserved ahead: timing allocates nothing
  std::vector<bool> preempted;

  void Update() override {
    const long switchesBefore = InvoluntarySwitches();
    const auto begin = Clock::now();
    coins.SetValue(coins.Value() + 1);
    const auto end = Clock::now();
    if (seconds.size() < seconds.capacity()) {
      seconds.push_back(std::chrono::duration<double>(end - begin).count());
      preempted.push_back(InvoluntarySwitches() != switchesBefore);
    }
  }
  static long InvoluntarySwitches() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
  }
};

std::string MakeDataDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zippity-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

double Quantile(std::vector<double> sorted, double q) {
  std::sort(sorted.begin(), sorted.end());
  return sorted[std::min(sorted.size() - 1, std::size_t(q * static_cast<double>(sorted.size())))] * 1e6;
}

void PersistedChanges(benchmark::State& state, int changes, std::chrono::microseconds framePeriod) {
  engine::Log::SetConsoleEnabled(false);
  const std::string dir = MakeDataDirectory();
  Brindlewick::BWPlayerPrefs::Shutdown();
  engine::Application::UseDataDirectory(dir);
  Brindlewick::BWPlayerPrefs::Init();
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    engine::PlatformLifecycle::Install();  // the frame-end commit, as in the game
    CoinCollector& collector = engine::SceneObject::Create("Collector").AddComponent<CoinCollector>();
    engine.StepFrames(200);  // warm-up: statements prepared, version stamps written
    const auto checkpointsBefore = engine::PreferenceStore::Shared().CheckpointCount();
    collector.seconds.clear();
    collector.seconds.reserve(changes);
    collector.preempted.clear();
    collector.preempted.reserve(changes);
    std::vector<double> frames;
    frames.reserve(changes);

    benchsupport::AllocationGuard guard(state);
    for (auto _ : state) {
      auto next = Clock::now();
      for (int i = 0; i < changes; ++i) {
        const auto begin = Clock::now();
        engine.Step(engine::Time::FixedStepSeconds);
        frames.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        next += framePeriod;
        if (framePeriod.count() > 0) std::this_thread::sleep_until(next);
      }
    }
    guard.Finish();

    double longestUnpreempted = 0.0;
    int preemptedChanges = 0;
    for (std::size_t i = 0; i < collector.seconds.size(); ++i) {
      if (collector.preempted[i]) ++preemptedChanges;
      else longestUnpreempted = std::max(longestUnpreempted, collector.seconds[i]);
    }
    std::vector<double> sorted = collector.seconds;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (double s : sorted) total += s;
    const auto at = [&](double q) {
      return sorted[std::min(sorted.size() - 1, std::size_t(q * sorted.size()))] * 1e6;
    };
    state.counters["per_change_us"] = total / static_cast<double>(sorted.size()) * 1e6;
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["longest_change_us"] = sorted.back() * 1e6;
    state.counters["longest_unpreempted_us"] = longestUnpreempted * 1e6;
    state.counters["preempted_changes"] = preemptedChanges;
    state.counters["late_commits"] = static_cast<double>(engine::PreferenceStore::Shared().LateCommits());
    state.counters["p99_frame_us"] = Quantile(frames, 0.99);
    state.counters["p999_frame_us"] = Quantile(frames, 0.999);
    state.counters["longest_frame_us"] = Quantile(frames, 1.0);
    state.counters["checkpoints"] =
        static_cast<double>(engine::PreferenceStore::Shared().CheckpointCount() - checkpointsBefore);
    state.SetItemsProcessed(static_cast<std::int64_t>(sorted.size()));
  }
  Brindlewick::BWPlayerPrefs::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
void BM_PersistedChangesFromFrameLoop(benchmark::State& state) {
  PersistedChanges(state, 10000, std::chrono::microseconds(0));
}
BENCHMARK(BM_PersistedChangesFromFrameLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_PersistedChangesPacedFrames(benchmark::State& state) {
  PersistedChanges(state, 3000, std::chrono::microseconds(1000));
}
BENCHMARK(BM_PersistedChangesPacedFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
