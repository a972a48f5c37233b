#pragma once
// Spring: the player's car jumps the enemies: its collider reaches forward and the enemies lose
// their tag, so touching one pays a bonus instead of ending the run.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "play/powerups/Powerup.h"

namespace engine {
class BoxCollider;
}

class Spring : public Powerup {
 public:
  /// Depth (z size) of the player's collider while the spring runs.
  float extendedSize = 2.0f;

  Spring() { SetKind(PowerupKind::Spring); }
  /// The flags, then the collider depths.
  void ApplyTuning(const PowerupTuning& tuning) override;
  /// Base handling, then the player's collider reaches forward, or is back to the car's own.
  void OnCountingChanged(bool counting) override;
  /// Base handling, then the enemy is "Untagged" while counting and "Enemy" again afterwards.
  void OnCountingChangedForEnemy(Enemy& enemy, bool counting) override;

 private:
  // The collider the spring stretched, and its own centre and size (as the car was
  // built), which the end of the spring gives back.
  engine::Handle<engine::BoxCollider> stretched;
  engine::Vector3 ownCenter{0.0f};
  engine::Vector3 ownSize{1.0f};
};
