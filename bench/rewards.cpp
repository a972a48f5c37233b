// Between runs: the shipped Main scene with the autopilot's hands on the post-game
// screen (the free gift claimed, its coin storm landing, the garage button) and on the
// gacha screen it leads to (a draw bought, both pieces tapped, the pieces flying to
// their boards, the doors back to the menu). Each iteration is one such visit after a
// short run; the frames while either screen is up must not touch the heap once a few
// visits have warmed everything up. (The bot does not claim and draw on every visit:
// some it leaves by Play; the measured ones include both kinds.) The runs between them, and the menu the gacha's
// doors lead back to, are not counted here (the play and menu benchmarks cover those).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/support/BenchSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Allocations.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Report.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "play/autopilot/Autopilot.h"
#include "play/autopilot/AutopilotMenus.h"
#include "progression/PlayerManager.h"
#include "scenes/GameScenes.h"
#include "services/audio/BWAudioManager.h"
#include "world/Game.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
// A run is cut short after this many frames of play: only the screens after it matter.
constexpr int RunFrames = 90;
// Far more frames than a visit takes (settling, claim, storm, draw, reveal, landing).
constexpr int VisitLimit = 6000;
constexpr int WarmupVisits = 3;

struct Visits {
  Visits() {
    engine::Log::SetConsoleEnabled(false);
    engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
    engine::WallClock::UseSimulated(engine::WallClock::DefaultSimulatedStart());
    char pattern[] = "/tmp/zp-bench-rewards-XXXXXX";
    if (const char* made = mkdtemp(pattern)) engine::Application::UseDataDirectory(made);
    engine.Time().fixedStep = true;
    engine::Input::ReleaseAll();
    engine::Random::InitState(7);
    Brindlewick::BWPlayerPrefs::Init();
    Brindlewick::BWAudioManager::Init();
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    Autopilot::Install(engine);
    engine.StepFrames(2);
  }
  ~Visits() {
    engine::Input::ReleaseAll();
    engine::WallClock::UseSystem();
  }

  /// The post-game or the gacha screen is up, and the menu is not (yet) back.
  static bool OnTheScreens() {
    return (AutopilotMenus::Showing("PostGamePanel") != nullptr ||
            AutopilotMenus::Showing("GachaPurchasePanel") != nullptr) &&
           AutopilotMenus::Showing("MainMenuPanel") == nullptr;
  }

  /// One short run (a gift due and a draw affordable when it ends), then the screens
  /// after it until the next run begins; adds the allocations of the screens' frames.
  /// True when the visit claimed the gift and made a draw.
  bool Visit(std::uint64_t& screenAllocations) {
    // Set up while the run plays (its frames are not counted): coins for a draw, and
    // the clock moved past the gift's longest wait.
    Game* game = Game::Instance();
    int played = 0;
    for (int i = 0; i < VisitLimit && played < RunFrames; ++i) {
      engine.Step(Frame);
      // a run under way, the menu gone (its Play fades it out over the first frames)
      if (game && game->IsPlaying() && !AutopilotMenus::Showing("MainMenuPanel")) ++played;
    }
    if (!game || played < RunFrames) return false;
    if (PlayerManager* player = PlayerManager::Instance()) player->AddCoins(200);
    engine::WallClock::Advance(std::chrono::hours(7));
    const std::int64_t gifts = engine::Report::GetInt("rewards.giftsClaimed");
    const std::int64_t draws = engine::Report::GetInt("gacha.draws");
    game->Die();

    bool left = false;
    for (int i = 0; i < VisitLimit && !(left && game->IsPlaying()); ++i) {
      const bool before = OnTheScreens();
      const std::uint64_t start = engine::Allocations::Count();
      engine.Step(Frame);
      const std::uint64_t made = engine::Allocations::Count() - start;
      const bool after = OnTheScreens();
      if (before || after) screenAllocations += made;
      left = left || (before && !after);
    }
    return engine::Report::GetInt("rewards.giftsClaimed") > gifts && engine::Report::GetInt("gacha.draws") > draws;
  }

  engine::Engine engine;
};

void BM_PostGameAndGachaVisit(benchmark::State& state) {
  {
    Visits visits;
    std::uint64_t ignored = 0;
    for (int i = 0; i < WarmupVisits; ++i) visits.Visit(ignored);
    const std::int64_t drawsBefore = engine::Report::GetInt("gacha.draws");
    const std::int64_t giftsBefore = engine::Report::GetInt("rewards.giftsClaimed");
    std::uint64_t screenAllocations = 0;
    for (auto _ : state) visits.Visit(screenAllocations);
    const std::int64_t draws = engine::Report::GetInt("gacha.draws") - drawsBefore;
    const std::int64_t gifts = engine::Report::GetInt("rewards.giftsClaimed") - giftsBefore;
    state.counters["allocs/visit"] = static_cast<double>(screenAllocations) / static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["gifts"] = static_cast<double>(gifts);
    // Visits that claimed nothing or drew nothing would prove nothing.
    if (draws < 1 || gifts < 1)
      benchsupport::FailSteadyState(state, "the measured visits claimed " + std::to_string(gifts) +
                                               " gifts and made " + std::to_string(draws) + " draws");
    else if (screenAllocations != 0)
      benchsupport::FailSteadyState(state, "heap allocations on the post-game and gacha screens after warm-up: " +
                                               std::to_string(screenAllocations));
  }
  Brindlewick::BWPlayerPrefs::Shutdown();
}
BENCHMARK(BM_PostGameAndGachaVisit)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
