#pragma once
// Sprite: a picture for images (a texture and the part of it to show), and the registry
// of named icons that texts show inline with <sprite name="...">. An icon is either a
// sprite or a glyph of the icon font (Font Awesome), drawn in its own colour.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Texture;

struct Sprite {
  std::shared_ptr<Texture> texture;
  Vector2 uvMin{0.0f, 0.0f};  ///< top-left
  Vector2 uvMax{1.0f, 1.0f};  ///< bottom-right
  /// A sprite showing a whole texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);
};

struct TextIcon {
  std::shared_ptr<Sprite> sprite;  ///< drawn when set
  char32_t glyph = 0;              ///< otherwise this code point of the icon font
  Color color = Color::White();    ///< glyph colour (sprites are tinted by it too)
};

class SpriteRegistry {
 public:
  /// Registers (or replaces) an icon drawn from the icon font.
  static void RegisterGlyph(std::string name, char32_t glyph, const Color& color);
  /// Registers (or replaces) an icon drawn from a sprite.
  static void RegisterSprite(std::string name, std::shared_ptr<Sprite> sprite, const Color& tint = Color::White());
  /// The icon named `name`, or null. The game's common icons ("Coin", "Star", "Bolt",
  /// "Gift", "Trophy", "Car", "Heart", "Clock") are there from the start.
  static const TextIcon* Find(std::string_view name);
};

}  // namespace engine
