/*
 * Finds, loads and bakes the interface's two fonts into coverage atlases. Get hands out one font
 * per face from a pair of static slots; the font comes from a future started by LoadAhead, or is
 * loaded on the spot. Load reads the file, sets the metrics and packs the printable Latin range,
 * and GlyphFor later adds other characters as texts ask for them. GlyphFor changes the glyph map,
 * the pen and the atlas without a lock, so one thread at a time may use a font.
 */
#include "engine/ui/UiFont.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiFont::Info {
  stbtt_fontinfo font;
};

// Defined here because unique_ptr needs the complete Info to delete it.
UiFont::~UiFont() = default;

std::string UiFont::FindFile(FontFace face, std::string& error) {
  static const char* const textFiles[] = {
      "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf",
      "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf",
      "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf",
  };
  static const char* const iconFiles[] = {
      "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf",
      "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
  };
  std::error_code ec;
  if (face == FontFace::Text) {
    // The first file that exists wins, so the bold weight is preferred. The error_code overload
    // keeps a failed lookup from throwing.
    for (const char* p : textFiles)
      if (std::filesystem::is_regular_file(p, ec)) return p;
    error = "The interface font M PLUS 1 is missing (looked in /usr/share/fonts/opentype/mplus): "
            "install the Debian package fonts-mplus";
  } else {
    for (const char* p : iconFiles)
      if (std::filesystem::is_regular_file(p, ec)) return p;
    error = "The icon font Font Awesome is missing (looked in /usr/share/fonts/opentype/font-awesome and "
            "/usr/share/fonts/truetype/font-awesome): install the Debian package fonts-font-awesome";
  }
  return {};
}

namespace {

struct LoadedFont {
  std::unique_ptr<UiFont> font;
  std::string error;
};

struct FontSlot {
  std::unique_ptr<UiFont> font;
  bool tried = false;
  std::future<LoadedFont> loading;  // started by LoadAhead
};

FontSlot& SlotOf(FontFace face) {
  static FontSlot slots[2];
  return slots[face == FontFace::Text ? 0 : 1];
}

// Runs on a worker or the caller's thread, so it touches no slot and returns its error for Get to
// log.
LoadedFont LoadFace(FontFace face) {
  LoadedFont loaded;
  const std::string path = UiFont::FindFile(face, loaded.error);
  if (!path.empty()) loaded.font = UiFont::Load(path, face == FontFace::Text ? 2048 : 512, loaded.error);
  return loaded;
}

}  // namespace

void UiFont::LoadAhead() {
  for (FontFace face : {FontFace::Text, FontFace::Icons}) {
    FontSlot& slot = SlotOf(face);
    if (!slot.tried && !slot.loading.valid()) slot.loading = std::async(std::launch::async, LoadFace, face);
  }
}

UiFont* UiFont::Get(FontFace face) {
  FontSlot& slot = SlotOf(face);
  if (!slot.tried) {
    // Set before loading, so a face that fails is neither retried nor logged again. It also stops
    // LoadAhead from starting a load once get() has emptied the future.
    slot.tried = true;
    LoadedFont loaded = slot.loading.valid() ? slot.loading.get() : LoadFace(face);
    slot.font = std::move(loaded.font);
    if (!slot.font) Log::Error(loaded.error);
  }
  return slot.font.get();
}

std::unique_ptr<UiFont> UiFont::Load(const std::string& path, int atlasSize, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::unique_ptr<UiFont> f(new UiFont());
  f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f->info_ = std::make_unique<Info>();
  // stb_truetype keeps pointing into data_, so those bytes must stay unchanged as long as the font
  // lives. A file that cannot be opened leaves data_ empty.
  if (f->data_.empty() ||
      !stbtt_InitFont(&f->info_->font, f->data_.data(), stbtt_GetFontOffsetForIndex(f->data_.data(), 0))) {
    error = "The font " + path + " could not be read (missing or not a TrueType/OpenType font)";
    return nullptr;
  }
  f->scale_ = stbtt_ScaleForPixelHeight(&f->info_->font, BakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f->info_->font, &ascent, &descent, &gap);
  f->ascent_ = static_cast<float>(ascent) * f->scale_;
  // Descent is normally negative, so subtracting it adds height: 800, -200 and gap 90 at scale
  // 0.064 give 69.76.
  f->lineHeight_ = static_cast<float>(ascent - descent + gap) * f->scale_;
  f->atlasSize_ = atlasSize;
  f->atlas_ = std::make_shared<Texture>(atlasSize, atlasSize, "UiFontAtlas", TextureFormat::Alpha8);
  f->atlas_->SetRepeat(false);
  {
    // coverage only (it draws white of that alpha, so filtered edges never pick up a
    // dark fringe); a 3x3 opaque block in the corner, whose centre texel is the white point
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(atlasSize) * atlasSize, 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) clear[static_cast<std::size_t>(y) * atlasSize + x] = 255;
    f->atlas_->SetPixels(clear);
    f->whiteUv_ = Vector2(1.5f / static_cast<float>(atlasSize));
  }
  // Latin up front (every screen's digits and English texts); the kana, kanji and icons
  // are packed the first time a text uses them, which keeps start-up short.
  for (char32_t c = 32; c < 127; ++c) f->GlyphFor(c);
  return f;
}

bool UiFont::HasGlyph(char32_t c) const { return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c)) != 0; }

// A missing character gets the advance of the font's glyph 0 and no quad. Results are cached even
// when packing fails, so each character counts once in overflowed_. The returned reference
// survives later insertions, as unordered_map does not move its elements.
const UiFont::Glyph& UiFont::GlyphFor(char32_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  int advance = 0, lsb = 0;
  g.present = HasGlyph(c);
  stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(c), &advance, &lsb);
  g.advance = static_cast<float>(advance) * scale_;
  if (g.present && !Pack(c, g)) ++overflowed_;
  return glyphs_.emplace(c, g).first->second;
}

// Fills the atlas in rows, left to right, each as high as its tallest glyph. The pen starts at x 4
// with row height 3, which keeps glyphs off the white block: the second row begins at y 5 or
// lower.
bool UiFont::Pack(char32_t c, Glyph& g) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(c), scale_, scale_, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return true;  // a blank such as the space
  // With a 512 atlas and the pen at 480, a glyph 40 wide needs 521, so it opens a new row.
  if (penX_ + w + 1 > atlasSize_) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > atlasSize_) return false;
  scratch_.assign(static_cast<std::size_t>(w) * h, 0);
  stbtt_MakeCodepointBitmap(&info_->font, scratch_.data(), w, h, w, scale_, scale_, static_cast<int>(c));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char a = scratch_[static_cast<std::size_t>(y) * w + x];
      if (a) atlas_->SetPixel(penX_ + x, penY_ + y, Color(1.0f, 1.0f, 1.0f, a / 255.0f));
    }
  const float inv = 1.0f / static_cast<float>(atlasSize_);
  g.uvMin = {penX_ * inv, penY_ * inv};
  g.uvMax = {(penX_ + w) * inv, (penY_ + h) * inv};
  // The box is relative to the baseline with y down, so y0 is negative for a glyph rising above
  // it.
  g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
  g.size = {static_cast<float>(w), static_cast<float>(h)};
  // The spare texel between neighbours keeps filtering from blending one glyph into the next.
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  return true;
}

}  // namespace engine
