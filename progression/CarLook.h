#pragma once
// CarLook: how a character's car is drawn, small enough for the car renderer to build a
// low-poly body from: a body shape, three colours and a face.
#include <optional>
#include <string_view>

#include "engine/render/Color.h"

struct CarLook {
  enum class BodyKind { Hatchback, Van, Coupe, Pickup, Bubble, Taxi, Count };
  enum class EyeStyle { Round, Sleepy, Happy, Angry, Star, Count };

  BodyKind body = BodyKind::Hatchback;
  engine::Color bodyColor{1.0f, 0.85f, 0.2f};  ///< main paint
  engine::Color roofColor{1.0f, 1.0f, 1.0f};   ///< roof and bonnet stripe
  engine::Color trimColor{0.2f, 0.2f, 0.25f};  ///< bumpers, wheel arches, window frames
  EyeStyle eyes = EyeStyle::Round;

  /// The shape named `name` ("Hatchback", "Van"...), or nothing.
  static std::optional<BodyKind> ParseBody(std::string_view name);
  /// The eye style named `name` ("Round", "Sleepy"...), or nothing.
  static std::optional<EyeStyle> ParseEyes(std::string_view name);
  /// A colour from "#RRGGBB", or nothing when the text is not that form.
  static std::optional<engine::Color> ParseColor(std::string_view text);
};
