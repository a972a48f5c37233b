#pragma once
// DanceParty: every affected enemy dances while it runs.
#include "play/powerups/Powerup.h"

class DanceParty : public Powerup {
 public:
  DanceParty() { SetKind(PowerupKind::DanceParty); }
  /// Base handling, then the enemy dances while counting.
  void OnCountingChangedForEnemy(Enemy& enemy, bool counting) override;
};
