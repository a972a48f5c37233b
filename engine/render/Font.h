#pragma once
// Font: the game font baked once into a glyph atlas (printable ASCII), for world-space
// text. The font file is found at run time among the installed system fonts.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class Font {
 public:
  /// One glyph: its place in the atlas (UV) and on the line (pixels at bake size, y down).
  struct Glyph {
    Vector2 uvMin{0.0f}, uvMax{0.0f};
    Vector2 offset{0.0f};  ///< top-left of the quad from the pen position
    Vector2 size{0.0f};
    float advance = 0.0f;
  };

  /// The first installed game font file (M PLUS 1, then Quicksand); empty with `error`
  /// naming the Debian packages to install when none is present.
  static std::string FindGameFontFile(std::string& error);
  /// Bakes the font file at `path`; null with `error` set when it cannot be read.
  static std::unique_ptr<Font> Load(const std::string& path, float pixelHeight, std::string& error);

  /// The glyph of `c`; characters outside the atlas show as '?'.
  const Glyph& GlyphFor(char32_t c) const;
  /// Pixel height the atlas was baked at (line height).
  float PixelHeight() const { return pixelHeight_; }
  /// Pen distance from the top of a line to the baseline, in pixels.
  float Ascent() const { return ascent_; }
  /// Width of `text` (UTF-8) in pixels at bake size.
  float MeasureWidth(std::string_view text) const;
  /// The atlas: white, with coverage in alpha.
  const std::shared_ptr<Texture>& Atlas() const { return atlas_; }
  const std::string& Path() const { return path_; }

  /// Decodes the next UTF-8 code point at `i`, moving `i` past it (bad bytes give '?').
  static char32_t NextCodePoint(std::string_view text, std::size_t& i);

 private:
  static constexpr char32_t First = 32, Last = 126;
  std::array<Glyph, Last - First + 1> glyphs_{};
  std::shared_ptr<Texture> atlas_;
  float pixelHeight_ = 0.0f;
  float ascent_ = 0.0f;
  std::string path_;
};

}  // namespace engine
