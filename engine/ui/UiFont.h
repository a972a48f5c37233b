#pragma once
// UiFont: a font file baked into a glyph atlas for the interface. The printable Latin
// range is packed when the font loads; other glyphs (kana, kanji, icon glyphs) are
// packed the first time a text uses them. Two faces: the text face (M PLUS
// 1, Latin and Japanese) and the icon face (Font Awesome). The files are found at run
// time; a missing one is logged once with the Debian package that provides it, and
// texts then lay out with plain advances and draw nothing.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

enum class FontFace { Text, Icons };

class UiFont {
 public:
  struct Glyph {
    Vector2 uvMin{0.0f}, uvMax{0.0f};
    Vector2 offset{0.0f};  ///< top-left of the quad from the pen on the baseline, y down
    Vector2 size{0.0f};    ///< quad size
    float advance = 0.0f;
    bool present = false;  ///< the font has this glyph
  };
  /// Pixel height glyphs are baked at; texts scale from it.
  static constexpr float BakeSize = 64.0f;

  ~UiFont();
  /// The shared font of `face`, loaded on first use (or taken from LoadAhead, waiting
  /// for it if needed); null when its file is missing.
  static UiFont* Get(FontFace face);
  /// Starts loading both faces on workers, so that the first text does not wait for
  /// the baking while the game starts up. Call from the main thread.
  static void LoadAhead();
  /// Path of the font file of `face`; empty with `error` naming the Debian package.
  static std::string FindFile(FontFace face, std::string& error);
  /// Loads a font file; null with `error` set when it cannot be read.
  static std::unique_ptr<UiFont> Load(const std::string& path, int atlasSize, std::string& error);

  /// The glyph of `c` at bake size (packed on first use).
  const Glyph& GlyphFor(char32_t c);
  bool HasGlyph(char32_t c) const;
  /// Baseline distance from the top of a line, and the line height, at bake size.
  float Ascent() const { return ascent_; }
  float LineHeight() const { return lineHeight_; }
  const std::shared_ptr<Texture>& Atlas() const { return atlas_; }
  /// A texel of the atlas that is plain opaque white: plain-colour shapes sample it, so
  /// they batch with the letters.
  Vector2 WhiteUv() const { return whiteUv_; }
  /// Glyphs that did not fit into the atlas (drawn as nothing).
  int Overflowed() const { return overflowed_; }

 private:
  UiFont() = default;
  bool Pack(char32_t c, Glyph& glyph);

  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  float scale_ = 1.0f;
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
  std::shared_ptr<Texture> atlas_;
  int atlasSize_ = 0;
  int penX_ = 4, penY_ = 1, rowHeight_ = 3;
  Vector2 whiteUv_{0.0f};
  int overflowed_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<unsigned char> scratch_;
};

}  // namespace engine
