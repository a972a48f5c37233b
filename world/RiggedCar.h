#pragma once
// RiggedCar: a pooled car the session puts on the grid (the player's car and the enemy
// cars). Their behaviour lives in the layer above the run world; the session needs only
// to dress a car with a model and to know where the player's car stands.
#include <optional>

#include "foundation/Poolable.h"
#include "world/Point.h"

class RiggedCar : public Poolable {
 public:
  /// Gives the car the model made from `rigTemplate` (null: no model).
  virtual void SetRig(Poolable* rigTemplate) = 0;
  /// The car's cell once it drives on the grid; nothing before its first spawn.
  virtual std::optional<Point> GridPoint() const = 0;
};
