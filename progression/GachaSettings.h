#pragma once
// The gacha's tuning: the six criterion weights and the shape of the chance curve,
// read from assets/Gacha/GachaSettings.json.
//
//   { "weights": { "Low Level": {"value": 1, "reason": "..."}, ... six names },
//     "highestPriorityChance": {"value": 2, "reason": "..."},
//     "linearPoint": {...}, "duplicateRerollDecrement": {...} }
#include <array>
#include <string>

struct GachaSettings {
  static constexpr int ParameterCount = 6;
  /// Criterion names in slot order.
  static const std::array<const char*, ParameterCount>& ParameterNames();

  std::array<float, ParameterCount> weights{1, 1, 1, 1, 1, 1};
  float highestPriorityChance = 1.0f;     ///< exponent of the decay curve
  float linearPoint = 0.0f;               ///< normalized value at or below which the curve is linear
  float duplicateRerollDecrement = 1.0f;  ///< how much each new piece lowers the reroll counter

  /// Reads the settings from `path`. A missing or broken file, or a value out of range
  /// (a negative weight or decrement, a linear point outside [0, 1], an exponent of 0 or
  /// less), is logged naming the file and the field; the defaults stay for what is wrong.
  static GachaSettings Load(const std::string& path);
  /// Parses settings text; `origin` names it in error lines. Returns false on errors.
  static bool Parse(const std::string& text, const std::string& origin, GachaSettings& out);
  /// The game's settings from the assets folder.
  static GachaSettings LoadDefault();
};
