#pragma once
// A hand-made road for car tests: a registered session whose grid is drawn from text
// (top line = highest row), that never streams rows of its own, and a car spawned on it.
//
//   VehicleTrack track({"..#..",
//                       "..#.."}, /*z0=*/0);   // rows 1 and 0; x from column 0
//
// '#' (or any pickup letter: 'o' pellet, 'O' big pellet, 'P' power pellet, 'c' coin,
// 'C' big coin) is road; '.' is not. Rows are padded to 27 columns with '.'.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"
#include "foundation/ObjectPool.h"
#include "play/Vehicle.h"
#include "tests/support/TestSupport.h"
#include "world/Game.h"
#include "world/Grid.h"
#include "foundation/ObjectPool.h"

namespace vehicletest {

/// A car that records its movement hooks; `onCentered` may act at each centre.
class TestCar : public Vehicle {
 public:
  int DefaultLayer() const override { return 8; }
  int FlashingLayer() const override { return 12; }
  std::string_view DefaultTag() const override { return "Player"; }
  void OnTurn() override { ++turns; }
  void OnCentered() override {
    centres.push_back(point);
    if (onCentered) onCentered(*this);
  }
  void OnHitWall() override { ++hitWalls; }
  void OnCanMove() override { ++canMoves; }
  void OnGameReset() override { ++resets; }
  void Queue(::Point d) { queuedDirection = d; }
  void SetDirectionNow(::Point d) { direction = d; }

  std::function<void(TestCar&)> onCentered;
  std::vector<::Point> centres;
  int turns = 0;
  int hitWalls = 0;
  int canMoves = 0;
  int resets = 0;
};

class VehicleTrack {
 public:
  explicit VehicleTrack(const std::vector<std::string>& rows, int z0 = 0) {
    engine.Time().fixedStep = true;
    engine::Random::InitState(1);
    engine::Resources::SetAssetsDirectory(testsupport::AssetsDir());
    root = &engine::SceneObject::Create("Game");
    root->SetActive(false);
    game = &root->AddComponent<Game>();
    game->cellMasksFolder = empty.Path();
    game->segmentsFolder = empty.Path();
    game->Placement().enemyInfoPath = empty.File("none.json");
    // Registered (Awake) but never started or stepped: the grid stays as drawn.
    game->SetEnabled(false);
    root->SetActive(true);
    Draw(rows, z0);
  }

  /// Draws `rows` (top line first) so that the last line is row z0.
  void Draw(const std::vector<std::string>& rows, int z0) {
    Grid& grid = game->GetGrid();
    const int height = static_cast<int>(rows.size());
    auto isRoad = [&](int x, int z) {
      const int line = height - 1 - (z - z0);
      if (line < 0 || line >= height) return false;
      const std::string& row = rows[static_cast<std::size_t>(line)];
      const int column = Grid::WrapColumn(x);
      return column < static_cast<int>(row.size()) && row[static_cast<std::size_t>(column)] != '.';
    };
    for (int z = z0; z < z0 + height; ++z) {
      for (int x = 0; x < Grid::Columns; ++x) {
        GridCell& cell = grid[::Point(x, z)];
        cell.Reset();
        cell.point = ::Point(x, z);
        cell.isRoad = isRoad(x, z);
        cell.mask = 0;
        if (!cell.isRoad) continue;
        for (int i = 0; i < 4; ++i) {
          const ::Point n = ::Point(x, z) + ::Point::Direction(i);
          if (isRoad(n.x, n.z)) cell.mask |= 1u << (2 * i);
        }
      }
    }
    grid.RoadsChanged();
  }

  /// A car of type T (default TestCar) spawned at `at`, cells per second `speed`.
  template <class T = TestCar>
  T& Spawn(::Point at, float speed = 60.0f) {
    engine::SceneObject& object = engine::SceneObject::Create("Car", root);
    T& car = object.AddComponent<T>();
    car.speed = speed;
    object.SetActive(false);
    car.SetTemplate(&car);
    ObjectPool::Spawn(&car, static_cast<engine::Vector3>(at), root);
    return car;
  }

  /// Puts the session into its playing state.
  void Play() { game->TriggerGameStart(); }

  engine::Engine engine;
  testsupport::LogCapture log;
  testsupport::TempDir empty;
  engine::SceneObject* root = nullptr;
  Game* game = nullptr;
};

/// The road row: 27 characters from `pattern` padded with '.'.
inline std::string Row(const std::string& pattern) {
  std::string row = pattern;
  row.resize(Grid::Columns, '.');
  return row;
}

}  // namespace vehicletest
