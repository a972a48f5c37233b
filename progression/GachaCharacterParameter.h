#pragma once
// One weighting criterion of the gacha: a value in [0, 1] for a character, times a
// weight set in the gacha settings.
#include <functional>
#include <string>

class CharacterObject;

using GachaCharacterParameterFunction = std::function<float(const CharacterObject&)>;

class GachaCharacterParameter {
 public:
  const std::string& Name() const { return name; }
  float Weight() const { return weight; }
  void SetWeight(float value) { weight = value; }
  /// The criterion's value for `character`, clamped to [0, 1] (0 without a function).
  float GetValue(const CharacterObject& character) const;
  /// Weight x GetValue.
  float GetWeightedValue(const CharacterObject& character) const { return weight * GetValue(character); }
  /// Stores the name and the function; the weight stays.
  void Initialize(std::string parameterName, GachaCharacterParameterFunction function);

 private:
  std::string name;
  float weight = 0.0f;
  GachaCharacterParameterFunction valueFunction;
};
