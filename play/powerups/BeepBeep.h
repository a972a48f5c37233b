#pragma once
// BeepBeep: the horn. Everything it does comes from the power-up object's flags.
#include "play/powerups/Powerup.h"

class BeepBeep : public Powerup {
 public:
  BeepBeep() { SetKind(PowerupKind::BeepBeep); }
};
