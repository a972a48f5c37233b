#pragma once
// DumbEnemy: turns left where it can, else goes straight, else right, else reverses.
#include "play/enemies/Enemy.h"

class DumbEnemy : public Enemy {
 public:
  EnemyType Kind() const override { return EnemyType::DumbEnemy; }
  /// Enemy spawn steps, left-straight-right preferences, then drives the way it faces.
  void OnSpawn() override;
  /// Left, straight, right (kept as they are while scared).
  void ChooseMovePriorities() override;
};
