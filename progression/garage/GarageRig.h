#pragma once
// GarageRig: how a character's car stands in the garage. The rig is a pooled object
// with the garage animator (idle bob and sway, the swap, unlock and level-up moves) on a
// "Model" child that carries the character's car model, dressed by the world's look
// exactly as the car that drives in a run.
#include <string_view>

class CharacterObject;
class Poolable;

struct GarageRig {
  /// The animator controller of every garage rig.
  static constexpr std::string_view ControllerPath = "animations/garage/DisplayCar.json";

  /// The garage rig template of `character`'s car, registered on first request (one per
  /// car model); null when the character has no car.
  static Poolable* TemplateFor(const CharacterObject& character);
};
