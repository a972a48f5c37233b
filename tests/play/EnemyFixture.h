#pragma once
// Enemy cars on a hand-made road (see VehicleTrack), with a stand-in for the player's car
// that the test places by hand, and a car model with the enemy animation parameters.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "play/enemies/Enemy.h"
#include "play/visuals/MaterialSwapper.h"
#include "tests/play/VehicleTrack.h"
#include "world/Layer.h"

namespace enemytest {

using vehicletest::Row;

/// Stands where the test puts it; enemies read its point as the player's.
class PlayerStandIn : public vehicletest::TestCar {
 public:
  void Place(::Point p) {
    point = p;
    GetTransform().SetLocalPosition(static_cast<engine::Vector3>(p));
  }
};

/// An enemy kind opened up for tests: place it on a centre with a heading, and count
/// its decisions.
template <class Kind>
class Probe : public Kind {
 public:
  void PlaceAt(::Point p, ::Point heading) {
    this->point = p;
    this->cell = &this->game->GetGrid()[p];
    this->isCentered = true;
    this->GetTransform().SetLocalPosition(static_cast<engine::Vector3>(p));
    this->direction = heading;
    this->queuedDirection = ::Point::zero;
    if (heading != ::Point::zero) this->SetDirectionIndex(heading.DirectionIndex());
  }
  void Face(::Point heading) { PlaceAt(this->point, heading); }
  void OnCentered() override {
    ++decisions;
    centres.push_back(this->point);
    Kind::OnCentered();
  }
  int decisions = 0;
  std::vector<::Point> centres;
};

inline std::shared_ptr<engine::AnimatorController> EnemyController() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->source = "test enemy";
  using T = engine::AnimatorParameterType;
  for (auto [name, type] : {std::pair{"IsDriving", T::Bool},
                            {"IsDeadEnemy", T::Bool},
                            {"IsDancing", T::Bool},
                            {"Wake", T::Trigger},
                            {"TurnLeft", T::Trigger},
                            {"Turn180", T::Trigger},
                            {"TurnRight", T::Trigger},
                            {"Jump", T::Trigger},
                            {"IsDead", T::Bool}})
    controller->parameters.push_back({name, type});
  controller->states.push_back({"Idle"});
  controller->defaultState = 0;
  return controller;
}

/// A car model with an animator, a painted body and a material swapper.
inline Poolable* EnemyRig() {
  engine::SceneObject& rig = engine::SceneObject::CreateTemplate("EnemyRig", [](engine::SceneObject& o) {
    o.AddComponent<Poolable>();
    o.AddComponent<engine::Animator>().SetController(EnemyController());
    engine::SceneObject& body = engine::SceneObject::Create("Body", &o);
    body.AddComponent<engine::SkinnedMeshRenderer>(engine::MeshBuilder::Box(engine::Vector3(1.0f)),
                                                   std::make_shared<engine::Material>("Paint"));
    o.AddComponent<MaterialSwapper>();
  });
  return rig.GetComponent<Poolable>();
}

/// Every road cell learns how many roads leave it (the drawn track sets only the mask).
inline void CountRoads(Grid& grid, int z0, int rows) {
  for (int z = z0; z < z0 + rows; ++z)
    for (int x = 0; x < Grid::Columns; ++x) {
      GridCell& cell = grid[::Point(x, z)];
      cell.count = 0;
      for (int i = 0; i < 4; ++i) cell.count += (cell.mask >> (2 * i)) & 1u;
    }
}

/// The road bits of the four directions: "URDL" letters.
inline unsigned Roads(std::string_view letters) {
  unsigned mask = 0;
  for (char c : letters)
    mask |= ::Point::Direction(static_cast<int>(std::string_view("URDL").find(c))).DirectionMask();
  return mask;
}

class EnemyTrack {
 public:
  explicit EnemyTrack(const std::vector<std::string>& rows, ::Point playerAt = {13, 6})
      : track(rows), rowCount(static_cast<int>(rows.size())) {
    Layer::Initialize();
    CountRoads(track.game->GetGrid(), 0, rowCount);
    player = &track.Spawn<PlayerStandIn>(playerAt, 0.0f);
    player->Place(playerAt);
    track.game->playerInstance = player;
    rig = EnemyRig();
  }

  /// An enemy of `Kind` spawned at `at` with its model (which puts it on the enemy list).
  template <class Kind>
  Probe<Kind>& Spawn(::Point at, float speed = 60.0f) {
    Probe<Kind>& car = track.Spawn<Probe<Kind>>(at, speed);
    car.SetRig(rig);
    return car;
  }

  /// Sets the road bits of one cell by hand (for decisions at a single junction).
  void SetRoads(::Point at, std::string_view letters) {
    GridCell& cell = track.game->GetGrid()[at];
    cell.mask = Roads(letters);
    cell.count = static_cast<int>(letters.size());
  }

  bool Listed(const Enemy& enemy) const {
    for (Poolable* p : track.game->Enemies())
      if (p == &enemy) return true;
    return false;
  }

  vehicletest::VehicleTrack track;
  int rowCount;
  PlayerStandIn* player = nullptr;
  Poolable* rig = nullptr;
};

}  // namespace enemytest
