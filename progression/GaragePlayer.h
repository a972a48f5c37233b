#pragma once
// GaragePlayer: the display car of the garage. A Vehicle that never drives: it wears
// the selected character's car as its rig, idles ("IsIdle") and plays the short
// garage animations ("CharacterSwap", "CharacterUnlock", "CharacterLevelUp") that its
// rig's animator holds. A rig without an animator, or with an inactive or disabled
// one, simply stands still.
#include <string_view>

#include "play/Vehicle.h"

class GaragePlayer : public Vehicle {
 public:
  /// Nothing: the display car has no run to set up.
  void OnSpawn() override {}
  /// The default layer (the display car takes part in no contacts).
  int DefaultLayer() const override;
  /// The default layer as well: the display car never flashes into another layer.
  int FlashingLayer() const override;
  /// "Untagged".
  std::string_view DefaultTag() const override;
  /// The vehicle's rig change, then "IsIdle" on the rig's animator when it is active and enabled.
  void OnSetRig() override;
  /// Nothing: the display car never moves.
  void Update() override {}

  /// Fires `animationTrigger` on the rig's animator when it exists and is active and
  /// enabled; otherwise nothing.
  void TriggerAnimation(std::string_view animationTrigger);

 private:
  /// The rig's animator when it can play now, else null.
  engine::Animator* PlayableAnimator() const;
};
