#pragma once
// DownEnemy: drives down the board toward the player, and slides toward the player's
// column wherever it cannot go down.
#include "play/enemies/Enemy.h"

class DownEnemy : public Enemy {
 public:
  EnemyType Kind() const override { return EnemyType::DownEnemy; }
  /// Enemy spawn steps, then drives the way it faces.
  void OnSpawn() override;
  /// Down first, then toward the player's column (kept as they are while scared).
  void ChooseMovePriorities() override;
};
