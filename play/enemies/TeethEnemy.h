#pragma once
// TeethEnemy: the chaser. It goes straight while the player is mostly ahead, turns
// toward the player's side otherwise, and puts straight on before the far side unless
// the player is mostly behind. Exact ties are decided by a fresh coin each.
#include "play/enemies/Enemy.h"

class TeethEnemy : public Enemy {
 public:
  EnemyType Kind() const override { return EnemyType::TeethEnemy; }
  /// Enemy spawn steps, then drives the way it faces.
  void OnSpawn() override;
  /// The chase (kept as it is while scared). A standing car first faces the player.
  void ChooseMovePriorities() override;
};
