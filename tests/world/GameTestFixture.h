#pragma once
// A run world for the session tests: the session object as the Main scene builds it,
// over the game's cell masks and enemy info, with segments either from the game's
// library or made by the test, and the car placed by hand (no car behaviour needed).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"
#include "foundation/Poolable.h"
#include "tests/support/TestSupport.h"
#include "world/Game.h"
#include "world/WorldContent.h"
#include "world/scenery/Clouds.h"
#include "world/scenery/GameProps.h"
#include "world/scenery/SegmentTracker.h"
#include "world/segments/SegmentAsset.h"

namespace gametest {

/// A segment of `rows` rows with the given edges, cells from `cell(x, z)`.
inline SegmentAsset MakeSegment(const std::string& name, SegmentTransitionType lower, SegmentTransitionType upper,
                                int rows, const std::function<SegmentCell(int x, int z)>& cell) {
  SegmentAsset segment;
  std::vector<SegmentCell> cells(static_cast<std::size_t>(rows * Grid::Columns));
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < Grid::Columns; ++x) cells[static_cast<std::size_t>(z * Grid::Columns + x)] = cell(x, z);
  segment.SetCells(std::move(cells));
  segment.SetLowerTransitionType(lower);
  segment.SetUpperTransitionType(upper);
  segment.SetName(name);
  return segment;
}

/// Road down columns 1..25 of every row (a plain open road), pellets on it.
inline SegmentCell OpenRoad(int x, int) { return SegmentCell{x >= 1 && x <= 25, PickupType::Pellet, EnemyType::None}; }

struct SessionOptions {
  /// Use the game's own segment library (else none: the test adds its segments).
  bool gameSegments = false;
  /// Take the props from the game's prop library.
  bool gameProps = true;
  std::uint64_t seed = 1;
};

class Session {
 public:
  explicit Session(SessionOptions options = {}) {
    engine.Time().fixedStep = true;
    engine::Random::InitState(options.seed);
    engine::Resources::SetAssetsDirectory(testsupport::AssetsDir());

    root = &engine::SceneObject::Create("Game");
    root->SetActive(false);
    engine::SceneObject& carObject = engine::SceneObject::Create("PlayerCar", root);
    car = &carObject.AddComponent<Poolable>();
    carObject.SetActive(false);

    game = &root->AddComponent<Game>();
    game->playerInstance = car;
    game->Streaming().visibleRowsAbove = 24;
    game->Streaming().visibleRowsBelow = 10;
    if (!options.gameSegments) game->segmentsFolder = empty.Path();
    WorldContent::Assign(*game);
    props = &root->AddComponent<GameProps>();
    if (!options.gameProps) props->folder = empty.Path();
    tracker = &root->AddComponent<SegmentTracker>();
    engine::SceneObject& cloudObject = engine::SceneObject::Create("Clouds", root);
    clouds = &cloudObject.AddComponent<Clouds>();
  }

  /// Activates the session (it registers and loads) without running a frame.
  Game& Activate() {
    root->SetActive(true);
    return *game;
  }
  /// Activates and runs the first frame: the menu state with the car on row 6.
  Game& Begin() {
    Activate();
    engine.StepFrames(1);
    return *game;
  }
  /// Puts the car on row `z` (column 13) and runs one frame.
  void MoveCarTo(int z) {
    car->GetTransform().SetLocalPosition(engine::Vector3(13.0f, 0.0f, static_cast<float>(z)));
    engine.StepFrames(1);
  }

  engine::Engine engine;
  testsupport::LogCapture log;
  testsupport::TempDir empty;
  engine::SceneObject* root = nullptr;
  Poolable* car = nullptr;
  Game* game = nullptr;
  GameProps* props = nullptr;
  SegmentTracker* tracker = nullptr;
  Clouds* clouds = nullptr;
};

/// Is `item` a live (spawned, active) copy.
inline bool IsLive(const Poolable* item) {
  return item && item->Template() && item->Template() != item && item->GetSceneObject().ActiveSelf();
}

}  // namespace gametest
