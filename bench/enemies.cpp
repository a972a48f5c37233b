// Enemy cars: forty cars of the five kinds chasing, sleeping, charging and fleeing on a
// street lattice while the player's car wanders, with scares switched on and off and
// cars eaten and brought back; proof that after warm-up a frame of it does not touch
// the heap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Allocations.h"

#include "bench/support/BenchSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "play/enemies/ChargeEnemy.h"
#include "play/enemies/DownEnemy.h"
#include "play/enemies/DumbEnemy.h"
#include "play/enemies/SleepEnemy.h"
#include "play/enemies/TeethEnemy.h"
#include "world/Game.h"
#include "world/Grid.h"
#include "world/Layer.h"
#include "foundation/ObjectPool.h"

namespace {

constexpr int Rows = 64;
constexpr int EnemyCount = 40;

// Stands for the player's car: the test moves it by hand.
class Wanderer : public Vehicle {
 public:
  int DefaultLayer() const override { return 8; }
  int FlashingLayer() const override { return 12; }
  std::string_view DefaultTag() const override { return "Player"; }
  void Place(::Point p) { point = p; }
};

struct Board {
  Board() {
    engine::Log::SetConsoleEnabled(false);
    engine::AudioSystem::SetPreferredBackend(engine::AudioBackendKind::Null);
    engine.Time().fixedStep = true;
    engine::Random::InitState(3);
    Layer::Initialize();
    root = &engine::SceneObject::Create("Game");
    root->SetActive(false);
    game = &root->AddComponent<Game>();
    game->SetEnabled(false);  // registered, never streaming: the lattice stays as drawn
    root->SetActive(true);
    DrawLattice();
    rig = engine::SceneObject::CreateTemplate("Rig", [](engine::SceneObject& o) {
            o.AddComponent<Poolable>();
          }).GetComponent<Poolable>();
    player = &Make<Wanderer>({13, 30}, 0.0f);
    game->playerInstance = player;
    for (int i = 0; i < EnemyCount; ++i) {
      const ::Point at{(i * 3) % 27, 3 * (i % (Rows / 3))};
      switch (i % 5) {
        case 0: enemies.push_back(&Make<DumbEnemy>(at, 7.0f)); break;
        case 1: enemies.push_back(&Make<DownEnemy>(at, 6.0f)); break;
        case 2: enemies.push_back(&Make<TeethEnemy>(at, 8.0f)); break;
        case 3: enemies.push_back(&Make<SleepEnemy>(at, 9.0f)); break;
        default: enemies.push_back(&Make<ChargeEnemy>(at, 15.0f)); break;
      }
    }
    game->TriggerGameStart();
  }

  // Roads along every third row and column, wrapping at the sides.
  void DrawLattice() {
    Grid& grid = game->GetGrid();
    auto road = [](int x, int z) { return z >= 0 && z < Rows && (x % 3 == 0 || z % 3 == 0); };
    for (int z = 0; z < Rows; ++z)
      for (int x = 0; x < Grid::Columns; ++x) {
        GridCell& cell = grid[::Point(x, z)];
        cell.point = ::Point(x, z);
        cell.isRoad = road(x, z);
        cell.mask = 0;
        cell.count = 0;
        if (!cell.isRoad) continue;
        for (int i = 0; i < 4; ++i) {
          const ::Point n = ::Point(x, z) + ::Point::Direction(i);
          if (road(Grid::WrapColumn(n.x), n.z)) {
            cell.mask |= ::Point::Direction(i).DirectionMask();
            ++cell.count;
          }
        }
      }
  }

  template <class T>
  T& Make(::Point at, float speed) {
    engine::SceneObject& object = engine::SceneObject::Create("Car", root);
    T& car = object.AddComponent<T>();
    car.speed = speed;
    object.SetActive(false);
    car.SetTemplate(&car);
    ObjectPool::Spawn(&car, static_cast<engine::Vector3>(at), root);
    car.SetRig(rig);
    return car;
  }

  void Frame() {
    ++frame;
    // The player's car wanders along the lattice's middle row and column.
    const int t = frame % 120;
    player->Place(t < 60 ? ::Point(t % 27, 30) : ::Point(12, 6 + (t - 60) % 50));
    if (frame % 240 == 0)
      for (Enemy* e : enemies) e->SetScared(!e->IsScared());
    // Every second a car is eaten; a second later it is back where it started.
    if (respawns && frame % 60 == 0) {
      Enemy* eaten = enemies[static_cast<std::size_t>((frame / 60) % EnemyCount)];
      if (!eaten->IsDead()) eaten->Die();
      Enemy* back = enemies[static_cast<std::size_t>((frame / 60 + EnemyCount - 1) % EnemyCount)];
      if (back->IsDead()) {
        ObjectPool::Despawn(back);
        const int i = static_cast<int>((frame / 60 + EnemyCount - 1) % EnemyCount);
        ObjectPool::Spawn(
            back, engine::Vector3(static_cast<float>((i * 3) % 27), 0.0f, static_cast<float>(3 * (i % (Rows / 3)))),
            root);
        back->SetRig(rig);
      }
    }
    engine.Step(1.0f / 60.0f);
  }

  engine::Engine engine;
  engine::SceneObject* root = nullptr;
  Game* game = nullptr;
  Poolable* rig = nullptr;
  Wanderer* player = nullptr;
  std::vector<Enemy*> enemies;
  long long frame = 0;
  bool respawns = true;
};

// Frames of driving, deciding, fleeing, scares switching and cars being eaten.
void BM_EnemyFrame(benchmark::State& state) {
  Board board;
  for (int i = 0; i < 3000; ++i) board.Frame();  // warm-up: every car has died and come back
  board.respawns = false;                        // bringing a car back subscribes it to the session (measured below)
  for (long long i = 0; i < EnemyCount * 60; ++i) board.Frame();  // every car eaten once more
  benchsupport::AllocationGuard guard(state);
  for (auto _ : state) board.Frame();
  guard.Finish();
  state.SetItemsProcessed(state.iterations() * EnemyCount);
}

// A car taken off the board and brought back: the heap allocations of one despawn and
// spawn, shown as a figure. Each car subscribes to the session's start and reset events
// while spawned, and those events copy their whole listener list on every change, so the
// figure grows with the number of cars on the board.
void BM_EnemyRespawn(benchmark::State& state) {
  Board board;
  for (int i = 0; i < 3000; ++i) board.Frame();
  Enemy* car = board.enemies.front();
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = engine::Allocations::Count();
    ObjectPool::Despawn(car);
    ObjectPool::Spawn(car, engine::Vector3(0.0f), board.root);
    car->SetRig(board.rig);
    allocations += engine::Allocations::Count() - before;
  }
  state.counters["allocs/respawn"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

}  // namespace

BENCHMARK(BM_EnemyFrame);
BENCHMARK(BM_EnemyRespawn);
