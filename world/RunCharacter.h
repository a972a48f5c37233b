#pragma once
// RunCharacter: what a run needs of the selected character, as plain data. The
// character collection sits above the run world, so it hands this to the session
// (Game::SetRunCharacter) whenever the selection changes and again at every run set-up
// (Game::OnRunSetUp), when levels gained since then count.
#include "world/boosts/BoostType.h"

class Boost;
class Poolable;
namespace engine {
class SceneObject;
}

struct RunCharacter {
  /// Is a character selected at all (no collection: a run with no bonuses).
  bool selected = false;
  /// The passive boost's kind and its value at the character's level (hasPassive false: none).
  bool hasPassive = false;
  BoostType passiveType = BoostType::Score;
  float passiveValue = 0.0f;
  /// The active boost (its name shows on the power-up bar), or null.
  const Boost* activeBoost = nullptr;
  /// The power-up object the active boost fires, or null.
  engine::SceneObject* activePowerup = nullptr;
  /// The power-up's full time in seconds: the active boost's value plus a passive
  /// BoostDuration bonus, at the character's level.
  float activeBoostTime = 0.0f;
  /// The power pellet placed for the active boost (null: the scene's own stays).
  Poolable* powerPelletTemplate = nullptr;
  /// The character's car model template.
  Poolable* carTemplate = nullptr;

  /// The passive value when the passive boost is of `type`, else 0.
  float PassiveBonus(BoostType type) const { return hasPassive && passiveType == type ? passiveValue : 0.0f; }
};
