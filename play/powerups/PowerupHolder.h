#pragma once
// PowerupHolder: the power-up objects of the scene, one per active boost, each named
// after its boost asset (the character manager finds the selected character's power-up
// by that name) and configured here: flags, decorations, materials and sizes.
//
//   BeepBeep       the horn: enemies are scared and can be eaten
//   DanceParty     enemies stop and dance; the player slips past them
//   DoubleDots     pellets score double
//   Invisibility   the car turns see-through and passes through enemies unseen
//   Magnet         pickups are collected from 2.5 cells away
//   SnowDay        snow freezes the enemies in place
//   Spring         the car jumps enemies for a bonus
//   StreetSweeper  nearby enemies are swept off the street
namespace engine {
class SceneObject;
}

struct PowerupHolder {
  /// Creates the eight power-up objects as children of `holder`.
  static void Build(engine::SceneObject& holder);
};
