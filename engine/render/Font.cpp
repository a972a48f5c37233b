/*
 * Loads a font file, bakes one fixed range of characters into a single-channel atlas texture, and
 * answers glyph and width queries from the resulting table. FindGameFontFile supplies a path that
 * Load can take; both report failure through the error string and an empty result. Text is read as
 * UTF-8, one code point at a time, and characters outside the baked range fall back to a question
 * mark.
 */
#include "engine/render/Font.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb/stb_truetype.h>

#include "engine/render/Texture.h"

namespace engine {

std::string Font::FindGameFontFile(std::string& error) {
  // Chunky and rounded first: it reads well small and floating over the street.
  static const char* const candidates[] = {
      "/usr/share/fonts/opentype/mplus/Mplus1-ExtraBold.otf",
      "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf",
      "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf",
      "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
      "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf",
  };
  std::error_code ec;
  // The first existing file wins, so the list order is the preference. Passing ec keeps a failed
  // lookup from throwing.
  for (const char* path : candidates)
    if (std::filesystem::is_regular_file(path, ec)) return path;
  error = "No game font found (looked for M PLUS 1 and Quicksand under /usr/share/fonts): "
          "install the Debian package fonts-mplus or fonts-quicksand";
  return {};
}

std::unique_ptr<Font> Font::Load(const std::string& path, float pixelHeight, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // A file that cannot be opened leaves data empty; that test comes first because the font calls
  // read from the buffer.
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = "The font " + path + " could not be read (missing or not a TrueType/OpenType font)";
    return nullptr;
  }
  constexpr int atlasSize = 512;
  std::vector<unsigned char> coverage(atlasSize * atlasSize, 0);
  stbtt_bakedchar baked[Last - First + 1];
  if (stbtt_BakeFontBitmap(data.data(), 0, pixelHeight, coverage.data(), atlasSize, atlasSize, static_cast<int>(First),
                           static_cast<int>(Last - First + 1), baked) == 0) {
    error = "The font " + path + " has no usable glyphs";
    return nullptr;
  }
  auto font = std::unique_ptr<Font>(new Font());
  font->path_ = path;
  font->pixelHeight_ = pixelHeight;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // Converts the ascent from the font's own units to pixels at the baked height.
  font->ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, pixelHeight);
  for (std::size_t i = 0; i < font->glyphs_.size(); ++i) {
    const stbtt_bakedchar& b = baked[i];
    Glyph& g = font->glyphs_[i];
    // Atlas pixels become texture coordinates from 0 to 1: pixel 128 of 512 is 0.25. Offset, size
    // and advance stay in pixels at the baked height.
    g.uvMin = {b.x0 / static_cast<float>(atlasSize), b.y0 / static_cast<float>(atlasSize)};
    g.uvMax = {b.x1 / static_cast<float>(atlasSize), b.y1 / static_cast<float>(atlasSize)};
    g.offset = {b.xoff, b.yoff};
    g.size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
    g.advance = b.xadvance;
  }
  font->atlas_ = std::make_shared<Texture>(atlasSize, atlasSize, "FontAtlas", TextureFormat::Alpha8);
  font->atlas_->SetPixels(std::vector<std::uint8_t>(coverage.begin(), coverage.end()));
  font->atlas_->SetRepeat(false);
  return font;
}

const Font::Glyph& Font::GlyphFor(char32_t c) const {
  // Substituting before the subtraction keeps the index inside the baked range.
  if (c < First || c > Last) c = U'?';
  return glyphs_[c - First];
}

float Font::MeasureWidth(std::string_view text) const {
  float width = 0.0f;
  // NextCodePoint moves i forward by at least one byte per call, so the loop needs no step of its
  // own. The sum is of advances alone, without kerning, in baked pixels.
  for (std::size_t i = 0; i < text.size();) width += GlyphFor(NextCodePoint(text, i)).advance;
  return width;
}

// Needs i < s.size() on entry, as the first byte is read unchecked.
char32_t Font::NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  // The lead byte tells how many bytes follow; a stray continuation byte (0x80 to 0xBF) gives -1.
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'?';
  // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F: 0x2, then
  // 0x82, then 0x20AC.
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // A byte that does not continue the sequence is left unread, so the next call starts on it.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace engine
