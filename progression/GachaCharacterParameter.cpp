/*
 * Wraps one scoring function so that its result lands in [0, 1]; without the check, an empty
 * std::function would throw.
 */
#include "progression/GachaCharacterParameter.h"

#include "engine/core/Math.h"

float GachaCharacterParameter::GetValue(const CharacterObject& character) const {
  return valueFunction ? engine::Clamp01(valueFunction(character)) : 0.0f;
}

void GachaCharacterParameter::Initialize(std::string parameterName, GachaCharacterParameterFunction function) {
  name = std::move(parameterName);
  valueFunction = std::move(function);
}
