/*
 * Holds one process-wide table of icons by name, which text parsing reads to turn sprite tags into
 * pictures. Both register calls write to it and Find reads it.
 */
#include "engine/ui/Sprite.h"

#include <map>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Built with the common icons on first use, so a registration made during static start-up still
// finds them in place. `std::less<>` lets Find search by string_view without building a string.
std::map<std::string, TextIcon, std::less<>>& Icons() {
  static std::map<std::string, TextIcon, std::less<>> icons = [] {
    std::map<std::string, TextIcon, std::less<>> m;
    // Font Awesome code points
    m["Coin"] = {nullptr, U'\uf111', Color::FromBytes(255, 200, 40)};
    m["Star"] = {nullptr, U'\uf005', Color::FromBytes(255, 215, 70)};
    m["Bolt"] = {nullptr, U'\uf0e7', Color::FromBytes(120, 200, 255)};
    m["Gift"] = {nullptr, U'\uf06b', Color::FromBytes(240, 90, 120)};
    m["Trophy"] = {nullptr, U'\uf091', Color::FromBytes(255, 190, 60)};
    m["Car"] = {nullptr, U'\uf1b9', Color::White()};
    m["Heart"] = {nullptr, U'\uf004', Color::FromBytes(240, 70, 90)};
    m["Clock"] = {nullptr, U'\uf017', Color::White()};
    return m;
  }();
  return icons;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  return s;
}

void SpriteRegistry::RegisterGlyph(std::string name, char32_t glyph, const Color& color) {
  // Replacing a name overwrites its entry in place, so a pointer Find returned earlier now shows
  // the new icon.
  Icons()[std::move(name)] = TextIcon{nullptr, glyph, color};
}

void SpriteRegistry::RegisterSprite(std::string name, std::shared_ptr<Sprite> sprite, const Color& tint) {
  Icons()[std::move(name)] = TextIcon{std::move(sprite), 0, tint};
}

const TextIcon* SpriteRegistry::Find(std::string_view name) {
  auto& icons = Icons();
  auto it = icons.find(name);
  // Map entries do not move when others are added, so this pointer outlives later registrations.
  return it == icons.end() ? nullptr : &it->second;
}

}  // namespace engine
