// A frame of play: the whole Main scene (session, streaming rows and segments, pickups,
// props, the player's car driven by the autopilot through the arrow keys, power-ups)
// with forty living enemy cars of the five kinds around the car. Shows the per-frame
// cost and proves that after warm-up a frame does not touch the heap.
//
// The car is kept invulnerable and the cloud wall stands still, so a measured stretch
// is one long run (a crash and restart is a menu-to-run transition, not a play frame);
// cars left behind are taken off the board as the cloud wall would.
#include <vector>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/support/BenchSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Report.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "play/Player.h"
#include "play/autopilot/Autopilot.h"
#include "scenes/GameScenes.h"
#include "services/audio/BWAudioManager.h"
#include "world/Game.h"
#include "world/RiggedCar.h"
#include "world/Grid.h"
#include "foundation/ObjectPool.h"
#include "world/scenery/Clouds.h"
#include "world/spawn/EnemyInfo.h"
#include "bench/support/TutorialDone.h"

namespace {

constexpr std::size_t LivingEnemies = 40;

struct Run {
  Run() {
    engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "zippity-bench-play";
    std::filesystem::remove_all(data);
    engine::Application::UseDataDirectory(data.string());
    engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
    engine.Time().fixedStep = true;
    engine::Random::InitState(7);
    Brindlewick::BWPlayerPrefs::Init();
    Brindlewick::BWAudioManager::Init();
    benchsupport::MarkTutorialDone();  // the menu, not the first launch's run
    RegisterGameScenes();
    engine::Scenes::Load("Main");
    Autopilot::Install(engine);
    engine.StepFrames(2);
    game = Game::Instance();
    FillPoolsForAFullBoard();
  }

  // This board (forty cars of any kinds and models at once, no cloud wall) is far fuller
  // than a run's, so its high-water marks keep rising for a long time: fill the pools to
  // it once, all at once, so the measured frames see the steady state.
  void FillPoolsForAFullBoard() {
    if (!game) return;
    constexpr std::size_t PerKind = LivingEnemies + 8;
    std::vector<Poolable*> spawned;
    const engine::Vector3 out(13.0f, 0.0f, 20.0f);
    for (EnemyInfo& kind : game->Placement().GetEnemyInfoAsset().Enemies()) {
      for (std::size_t i = 0; i < PerKind; ++i) {
        Poolable* car = ObjectPool::Spawn(kind.enemyTemplate, out, &game->GetSceneObject());
        if (auto* rigged = dynamic_cast<RiggedCar*>(car)) rigged->SetRig(game->Placement().GetEnemyRigTemplate(kind));
        if (car) spawned.push_back(car);
      }
      for (Poolable* model : kind.alternateRigTemplates)
        for (std::size_t i = 0; i < PerKind; ++i)
          if (Poolable* rig = ObjectPool::Spawn(model, out, &game->GetSceneObject())) spawned.push_back(rig);
    }
    for (auto it = spawned.rbegin(); it != spawned.rend(); ++it) ObjectPool::Despawn(*it);
  }

  // Tops the board up to forty living cars, on road cells a few rows ahead of the car.
  void TopUp() {
    Player* player = Player::Instance();
    if (!game || !player) return;
    auto& kinds = game->Placement().GetEnemyInfoAsset().Enemies();
    const ::Point at = player->GetPoint();
    for (int tries = 0; game->Enemies().size() < LivingEnemies && tries < 200; ++tries) {
      ++cursor;
      const ::Point cell(Grid::WrapColumn(at.x + (cursor * 7) % 27), at.z + 6 + (cursor * 5) % 16);
      const GridCell& grid = game->GetGrid()[cell];
      if (!grid.isRoad || grid.point.z != cell.z) continue;
      EnemyInfo& kind = kinds[static_cast<std::size_t>(cursor) % kinds.size()];
      if (auto* car = dynamic_cast<RiggedCar*>(
              ObjectPool::Spawn(kind.enemyTemplate, static_cast<engine::Vector3>(cell), &game->GetSceneObject())))
        car->SetRig(game->Placement().GetEnemyRigTemplate(kind));
    }
  }

  // Cars left well behind the car go, as the cloud wall takes them in a run.
  void DropLeftBehind() {
    Player* player = Player::Instance();
    if (!game || !player) return;
    const int limit = player->GetPoint().z - game->Streaming().visibleRowsBelow - 2;
    const auto& enemies = game->Enemies();
    for (std::size_t i = enemies.size(); i-- > 0;)
      if (i < enemies.size() && enemies[i]->GetTransform().LocalPosition().z < static_cast<float>(limit))
        ObjectPool::Despawn(enemies[i]);
  }

  void Frame() {
    if (Player* player = Player::Instance()) player->SetInvulnerable(true);
    if (game && game->GetClouds()) game->GetClouds()->SetEnabled(false);
    if (game && game->IsPlaying()) {
      DropLeftBehind();
      TopUp();
    }
    engine.Step(1.0f / 60.0f);
  }

  engine::Engine engine;
  Game* game = nullptr;
  int cursor = 0;
};

void BM_PlayFrame(benchmark::State& state) {
  Run run;
  // Warm-up: the menu, the first swipe, four minutes of driving with the board kept full
  // (every pool, list and report key has grown to its size).
  for (int i = 0; i < 14400; ++i) run.Frame();
  std::uint64_t living = 0;
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) {
    run.Frame();
    living += run.game ? run.game->Enemies().size() : 0;
  }
  guard.Finish();
  state.counters["enemies"] =
      static_cast<double>(living) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["row"] = Player::Instance() ? Player::Instance()->GetPoint().z : 0;
  state.counters["playing"] = run.game && run.game->IsPlaying() ? 1 : 0;
  state.counters["runs"] = static_cast<double>(engine::Report::GetInt("play.runs"));
}

}  // namespace

BENCHMARK(BM_PlayFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);
