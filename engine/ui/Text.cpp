/*
 * Turns a string into textured quads in three stages: Parse makes items with colours and advances,
 * Layout breaks them into lines and places quads, and Populate emits the quads scaled onto the
 * canvas. Setters only mark what is stale: `parsed_` false means the items must be rebuilt,
 * `dirty_` means the lines and quads must. Populate then calls LayoutToFit, which picks the drawn
 * size and runs Layout, which parses first if needed. Advances are measured at `drawSize_`, so
 * changing that size always calls for a new parse.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFont.h"

namespace engine {
namespace {

// Reads two digits per byte, in either case: "FF8000" gives 255, 128, 0 with alpha left at 255. On
// a bad length or digit `out` is untouched.
bool ParseHex(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  std::uint8_t b[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = hex[i * 2 + static_cast<std::size_t>(k)];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    b[i] = static_cast<std::uint8_t>(v);
  }
  out = Color::FromBytes(b[0], b[1], b[2], b[3]);
  return true;
}

bool ParseColor(std::string_view value, Color& out) {
  // Quotes are dropped only as a pair; a lone one stays and makes the colour unknown.
  if (!value.empty() && value.front() == '"' && value.size() >= 2 && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  if (!value.empty() && value.front() == '#') return ParseHex(value.substr(1), out);
  struct Named {
    const char* name;
    Color color;
  };
  static const Named names[] = {{"white", Color::White()},          {"black", Color::Black()},
                                {"red", Color(1.0f, 0.0f, 0.0f)},   {"green", Color(0.0f, 1.0f, 0.0f)},
                                {"blue", Color(0.0f, 0.0f, 1.0f)},  {"yellow", Color(1.0f, 0.92f, 0.016f)},
                                {"orange", Color(1.0f, 0.5f, 0.0f)}};
  for (const Named& n : names)
    if (value == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

/// The name of a <sprite name="X"> / <sprite name=X> / <sprite="X"> tag body.
bool ParseSpriteName(std::string_view body, std::string_view& name) {
  if (body.substr(0, 6) != "sprite") return false;
  body.remove_prefix(6);
  while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
  // The word is optional, so both the name= form and the short form arrive at the equals sign.
  if (body.substr(0, 4) == "name") body.remove_prefix(4);
  while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
  if (body.empty() || body.front() != '=') return false;
  body.remove_prefix(1);
  while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
  while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
  if (body.size() >= 2 && body.front() == '"' && body.back() == '"') body = body.substr(1, body.size() - 2);
  name = body;
  // An empty name fails, which leaves the tag to be shown as written.
  return !name.empty();
}

}  // namespace

void Text::SetText(std::string_view text) {
  // Setting the same text again costs no layout, so callers may do it every frame.
  if (text == text_) return;
  text_.assign(text.data(), text.size());
  parsed_ = false;
  dirty_ = true;
}

void Text::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  // Uses the scale of the last layout, so PreferredWidth measures at the new size even before the
  // next draw.
  drawSize_ = size * appliedScale_;
  parsed_ = false;
  dirty_ = true;
}

// Being static, this cannot mark labels stale; each one notices by comparing `appliedScale_` in
// Populate.
void Text::SetSizeScale(float scale) { sizeScale_ = scale > 0.0f ? scale : 1.0f; }

// Tries the scaled size first and lays out again at each smaller step. With a font size of 40 and
// a scale of 1.25 it tries 50, 48, 46 and so on down to 40.
void Text::LayoutToFit(float width, float height) {
  appliedScale_ = sizeScale_;
  // Larger letters where the element has room for them; where it has not, a step
  // smaller at a time, never below the element's own size.
  constexpr float Slack = 0.5f;
  float size = fontSize_ * appliedScale_;
  for (;;) {
    if (size != drawSize_) {
      drawSize_ = size;
      parsed_ = false;
    }
    Layout(width, height);
    // At its own size the layout is kept even if it overflows. This also ends the loop, since the
    // step below stops exactly at `fontSize_`.
    if (size <= fontSize_) return;
    const float k = drawSize_ / UiFont::BakeSize;
    UiFont* font = UiFont::Get(FontFace::Text);
    const float lineHeight = (font ? font->LineHeight() * k : drawSize_ * 1.2f) * lineSpacing_;
    bool fits = lineHeight * static_cast<float>(lines_.size()) <= height + Slack;
    // Height alone is not enough: an unwrapped line can be wider than the box.
    for (const Line& line : lines_) fits = fits && line.width <= width + Slack;
    if (fits) return;
    size = std::max(fontSize_, size - fontSize_ * 0.05f);
  }
}

void Text::SetWrap(bool wrap) {
  wrap_ = wrap;
  dirty_ = true;
}

void Text::SetRichText(bool rich) {
  richText_ = rich;
  parsed_ = false;
  dirty_ = true;
}

void Text::SetShadow(bool enabled, const Color& color, Vector2 offset) {
  // Shadow and outline are applied as Populate emits the quads, so changing them needs no new
  // layout.
  shadow_ = enabled;
  shadowColor_ = color;
  shadowOffset_ = offset;
}

void Text::SetOutline(bool enabled, const Color& color, float width) {
  outline_ = enabled;
  outlineColor_ = color;
  outlineWidth_ = width;
}

bool Text::IsWide(char32_t c) {
  // Marks characters that allow a line break after them and take a full letter size when there is
  // no font to measure.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Tags that are understood are consumed; anything else, including a '<' with no '>', falls through
// and becomes ordinary characters.
void Text::Parse() {
  parsed_ = true;
  items_.clear();
  colorStack_.clear();
  UiFont* font = UiFont::Get(FontFace::Text);
  UiFont* icons = UiFont::Get(FontFace::Icons);
  // Glyph metrics are in baked size; this factor brings them to the drawn size.
  const float k = drawSize_ / UiFont::BakeSize;
  const std::string_view s = text_;
  std::size_t i = 0;
  while (i < s.size()) {
    if (richText_ && s[i] == '<') {
      const std::size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view body = s.substr(i + 1, close - i - 1);
        Color c;
        std::string_view spriteName;
        // Colours stack, so a nested tag hides the outer colour until it is closed. An unreadable
        // colour leaves the tag visible.
        if (body.substr(0, 6) == "color=" && ParseColor(body.substr(6), c)) {
          colorStack_.push_back(c);
          i = close + 1;
          continue;
        }
        if (body == "/color") {
          // A closing tag with nothing open is swallowed without effect.
          if (!colorStack_.empty()) colorStack_.pop_back();
          i = close + 1;
          continue;
        }
        if (ParseSpriteName(body, spriteName)) {
          Item item;
          item.icon = SpriteRegistry::Find(spriteName);
          // An unknown icon name adds no item, but its tag is still removed from the text.
          if (item.icon) {
            item.color = item.icon->color;
            // The icon keeps its registered colour even inside a color tag.
            item.ownColor = true;
            if (!item.icon->sprite && icons) item.advance = icons->GlyphFor(item.icon->glyph).advance * k;
            else item.advance = drawSize_;
            items_.push_back(item);
          }
          i = close + 1;
          continue;
        }
      }
    }
    Item item;
    // Moves `i` past the character, which is what carries the loop forward.
    item.code = Font::NextCodePoint(s, i);
    if (!colorStack_.empty()) {
      item.color = colorStack_.back();
      item.ownColor = true;
    }
    // A line break takes no width. Without a font, widths are estimated from the drawn size.
    if (item.code == U'\n') item.advance = 0.0f;
    else if (font) item.advance = font->GlyphFor(item.code).advance * k;
    else item.advance = drawSize_ * (IsWide(item.code) ? 1.0f : 0.55f);
    items_.push_back(item);
  }
}

float Text::PreferredWidth() {
  if (!parsed_) Parse();
  float width = 0.0f, line = 0.0f;
  for (const Item& it : items_) {
    if (it.code == U'\n' && !it.icon) {
      width = std::max(width, line);
      line = 0.0f;
    } else {
      line += it.advance;
    }
  }
  // The last line has no break after it to record it, so it is compared here.
  return std::max(width, line);
}

void Text::Layout(float width, float height) {
  if (!parsed_) Parse();
  dirty_ = false;
  laidOutWidth_ = width;
  laidOutHeight_ = height;
  lines_.clear();
  quads_.clear();
  drawnGlyphs_ = 0;
  // Without wrapping the limit is too large to reach, leaving line breaks as the only way to end a
  // line.
  const float maxWidth = wrap_ ? width : 1e30f;
  const int n = static_cast<int>(items_.size());
  auto isSpace = [this](int j) {
    return !items_[static_cast<std::size_t>(j)].icon && items_[static_cast<std::size_t>(j)].code == U' ';
  };

  // ---- line breaking: greedy, at spaces or between wide (Japanese) characters ----
  int start = 0;
  // Running while `start` equals the count gives an empty text one empty line.
  while (start <= n) {
    float w = 0.0f;
    int breakAt = -1;  // first item of the next line when breaking at the last chance
    int j = start;
    bool hardBreak = false;
    for (; j < n; ++j) {
      const Item& it = items_[static_cast<std::size_t>(j)];
      if (!it.icon && it.code == U'\n') {
        hardBreak = true;
        break;
      }
      // The `j > start` test puts at least one item on every wrapped line; otherwise a box
      // narrower than a letter would never advance. Spaces may hang over the edge.
      if (w + it.advance > maxWidth && j > start && !isSpace(j)) {
        // Goes back to the last chance to break, or splits the word if there was none. With a
        // width of 100 and advances of 30, "ab cd" overflows at c (120), so c starts the next line
        // and the first is 60 wide without its space.
        if (breakAt > start) j = breakAt;
        break;
      }
      w += it.advance;
      if (isSpace(j)) breakAt = j + 1;
      else if (!it.icon && IsWide(it.code) && j + 1 < n) breakAt = j + 1;
    }
    Line line{start, j - start, 0.0f};
    // trailing spaces do not count towards the width of a wrapped line
    int last = j - 1;
    while (last >= start && isSpace(last)) --last;
    for (int m = start; m <= last; ++m) line.width += items_[static_cast<std::size_t>(m)].advance;
    lines_.push_back(line);
    if (hardBreak) {
      start = j + 1;
      if (start == n) {  // a text ending in a line break has an empty last line
        lines_.push_back(Line{n, 0, 0.0f});
        break;
      }
    } else {
      start = j;
      while (start < n && isSpace(start) && start != line.first) ++start;  // spaces at a wrap vanish
      if (start >= n) break;
    }
  }

  // ---- placing the glyphs ----
  UiFont* font = UiFont::Get(FontFace::Text);
  UiFont* icons = UiFont::Get(FontFace::Icons);
  const float k = drawSize_ / UiFont::BakeSize;
  const float lineHeight = (font ? font->LineHeight() * k : drawSize_ * 1.2f) * lineSpacing_;
  const float ascent = font ? font->Ascent() * k : drawSize_;
  const float total = lineHeight * static_cast<float>(lines_.size());
  float top = 0.0f;
  // Two lines of 30 in a height of 100 start at 20. Text taller than the box gets a negative top
  // and spills equally above and below.
  if (vertical_ == VerticalAlignment::Middle) top = (height - total) * 0.5f;
  else if (vertical_ == VerticalAlignment::Bottom) top = height - total;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    float x = 0.0f;
    if (horizontal_ == HorizontalAlignment::Center) x = (width - line.width) * 0.5f;
    else if (horizontal_ == HorizontalAlignment::Right) x = width - line.width;
    const float baseline = top + lineHeight * static_cast<float>(l) + ascent;
    for (int m = line.first; m < line.first + line.count; ++m) {
      const Item& it = items_[static_cast<std::size_t>(m)];
      if (it.icon && it.icon->sprite) {
        Quad q;
        // A sprite is a square of the drawn size, four fifths above the baseline and one fifth
        // below: at 50, 40 up and 10 down.
        q.min = {x, baseline - drawSize_ * 0.8f};
        q.max = {x + drawSize_, baseline + drawSize_ * 0.2f};
        q.uvMin = it.icon->sprite->uvMin;
        q.uvMax = it.icon->sprite->uvMax;
        q.texture = it.icon->sprite->texture.get();
        q.color = it.color;
        q.ownColor = true;
        quads_.push_back(q);
        ++drawnGlyphs_;
      } else {
        UiFont* face = it.icon ? icons : font;
        const char32_t code = it.icon ? it.icon->glyph : it.code;
        if (face) {
          const UiFont::Glyph& g = face->GlyphFor(code);
          // An empty or missing glyph makes no quad, yet its advance below still moves the pen.
          if (g.present && g.size.x > 0.0f) {
            Quad q;
            q.min = {x + g.offset.x * k, baseline + g.offset.y * k};
            q.max = q.min + g.size * k;
            q.uvMin = g.uvMin;
            q.uvMax = g.uvMax;
            q.texture = face->Atlas().get();
            q.color = it.color;
            q.ownColor = it.ownColor;
            quads_.push_back(q);
          }
          if (g.present && code != U' ') ++drawnGlyphs_;
        }
      }
      x += it.advance;
    }
  }
}

void Text::Populate(UiDrawList& list, const UiRect& rect, Vector2 scale, float alpha) {
  if (scale.x == 0.0f || scale.y == 0.0f) return;  // nothing to see
  // Laid out in the element's own size: an animated scale shrinks the letters with the
  // box instead of squeezing full-size letters into it a few per line. A small
  // tolerance keeps a scale animation's rounding from redoing the layout every frame.
  const float width = rect.width / scale.x, height = rect.height / scale.y;
  constexpr float Tolerance = 0.01f;
  // The scale test is how a change through SetSizeScale reaches this label.
  if (dirty_ || !parsed_ || appliedScale_ != sizeScale_ || std::abs(width - laidOutWidth_) > Tolerance ||
      std::abs(height - laidOutHeight_) > Tolerance)
    LayoutToFit(width, height);
  const Color base = GetColor();
  const float a = base.a * alpha;
  // Tested after the layout, so the line and glyph counts stay current for a label that is fully
  // transparent.
  if (a <= 0.0f) return;
  // One texture at a time within each pass (letters, then icons), so a label costs a
  // draw command per texture rather than one per change between letters and icons.
  // With more pictures than that, the quads go in order.
  constexpr int MaxGroups = 4;
  const Texture* textures[MaxGroups] = {};
  int textureCount = 0;
  bool inOrder = false;
  for (const Quad& q : quads_) {
    bool seen = false;
    for (int i = 0; i < textureCount; ++i) seen = seen || textures[i] == q.texture;
    if (seen) continue;
    // A fifth texture finds the table full, and grouping is given up for the whole label.
    if (textureCount == MaxGroups) inOrder = true;
    else textures[textureCount++] = q.texture;
  }
  auto emitQuad = [&](const Quad& q, Vector2 offset, const Color* flat) {
    Color c = flat ? *flat : (q.ownColor ? q.color : base);
    // `a` already holds the label's own alpha, so plain letters use 1 here. A label at 0.5 in a
    // group at 0.5 draws at 0.25, not 0.125.
    c.a = (flat ? flat->a : (q.ownColor ? q.color.a : 1.0f)) * a;
    // Quads count down from the top and the canvas counts up, so the quad's lower edge becomes the
    // rectangle's y. With the top at 100 and `max.y` at 30, y is 70.
    const UiRect r{rect.x + (q.min.x + offset.x) * scale.x, rect.YMax() - (q.max.y + offset.y) * scale.y,
                   (q.max.x - q.min.x) * scale.x, (q.max.y - q.min.y) * scale.y};
    list.AddQuad(r, q.uvMin, q.uvMax, c, q.texture);
  };
  // Shadow, outline and letters of one texture before the next texture's: letters and
  // icons do not overlap, so only their own copies need to lie under them.
  const float w = outlineWidth_, d = outlineWidth_ * 0.7071f;
  // Diagonal copies are shortened by 0.7071 on each axis, so all eight lie at the same distance
  // from the letter.
  const Vector2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
  auto emitGroup = [&](const Texture* texture, bool all) {
    auto pass = [&](Vector2 offset, const Color* flat) {
      for (const Quad& q : quads_)
        if (all || q.texture == texture) emitQuad(q, offset, flat);
    };
    // Later quads cover earlier ones, hence shadow, then outline, then letters. With both effects
    // on, each quad is emitted ten times.
    if (shadow_) pass(shadowOffset_, &shadowColor_);
    if (outline_)
      for (const Vector2& o : offsets) pass(o, &outlineColor_);
    pass({0.0f, 0.0f}, nullptr);
  };
  // A single group takes every quad regardless of texture, so all shadows and outlines still come
  // before the letters.
  if (inOrder) emitGroup(nullptr, true);
  else
    for (int t = 0; t < textureCount; ++t) emitGroup(textures[t], false);
}

}  // namespace engine
