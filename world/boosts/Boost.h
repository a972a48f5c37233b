#pragma once
// Boost: a data asset describing one of a character's two bonuses. An active boost is
// the power-up a power pellet fires (its value is the power-up's duration in seconds);
// a passive boost is a standing bonus for the whole run. Both grow linearly with the
// character's level. Loaded once from assets/Boosts/ (BoostLibrary) and never released.
#include <string>

#include "world/boosts/BoostType.h"

class Poolable;

class Boost {
 public:
  /// The asset's own name (its file name without extension). For an active boost it
  /// equals the name of the power-up object it fires.
  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }

  /// True for an active boost (a power-up), false for a passive one.
  bool ActiveBoost() const { return activeBoost; }
  void SetActiveBoost(bool value) {
    activeBoost = value;
    nameTerm.clear();
  }
  /// The value at level 1.
  float BaseMultiplier() const { return baseMultiplier; }
  void SetBaseMultiplier(float value) { baseMultiplier = value; }
  /// The value added for each level above 1.
  float MultiplierIncrement() const { return multiplierIncrement; }
  void SetMultiplierIncrement(float value) { multiplierIncrement = value; }
  /// The name the localization terms are built from ("BeepBeep", "ScoreBooster").
  const std::string& RawBoostName() const { return boostName; }
  void SetBoostName(std::string value) {
    boostName = std::move(value);
    nameTerm.clear();
  }
  /// The kind of bonus (read for passive boosts).
  BoostType Type() const { return type; }
  void SetType(BoostType value) { type = value; }
  /// The name of the icon shown in menus and panels.
  const std::string& UISprite() const { return uiSprite; }
  void SetUISprite(std::string value) { uiSprite = std::move(value); }
  /// For an active boost: the power pellet template placed on the board while the
  /// character plays; null until the scene that owns the pellet templates sets it.
  Poolable* GameSprite() const { return gameSprite; }
  void SetGameSprite(Poolable* value) { gameSprite = value; }

  /// The value at `level`: base + increment x (level - 1).
  float CalculateBoostValue(int level) const;
  /// The player-facing name in the current language.
  const std::string& BoostName() const;
  /// The player-facing description in the current language.
  const std::string& BoostDescription() const;
  /// The localization term of the name: "Powerups/Active/<name>" or "Powerups/Passive/<name>".
  const std::string& BoostNameTerm() const;
  /// The localization term of the description: the name term followed by "Description".
  const std::string& BoostDescriptionTerm() const;

 private:
  std::string name;
  bool activeBoost = false;
  float baseMultiplier = 0.0f;
  float multiplierIncrement = 0.0f;
  std::string boostName;
  BoostType type = BoostType::Score;
  std::string uiSprite;
  Poolable* gameSprite = nullptr;
  // The terms, made on first use: a power-up starting mid-run shows its name without
  // building a string.
  mutable std::string nameTerm;
  mutable std::string descriptionTerm;
};
