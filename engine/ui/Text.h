#pragma once
// Text: a label laid out in its rectangle, in the interface font (Latin and Japanese),
// with alignment, word wrapping (Japanese text breaks between any two characters),
// line spacing, a drop shadow and an outline. With rich text on, the text may carry
//   <color=#RRGGBB> / <color=#RRGGBBAA> / <color=white> ... </color>
//   <sprite name="Coin">   an icon of the SpriteRegistry, sized like a letter
// Other tags are shown as written. The text is laid out in the element's own size and
// drawn scaled with it, so a label that pops in or shrinks away keeps its lines. The
// layout is redone only when the text, its size or the element's own size changes, into
// lists that keep their capacity.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;
struct TextIcon;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

class Text : public Graphic {
 public:
  Text() {
    SetRaycastTarget(false);
    // Labels change text in play (a car's name, a count, a countdown): room for a
    // line's worth up front keeps those changes off the heap.
    text_.reserve(TextRoom);
    items_.reserve(TextRoom);
    quads_.reserve(TextRoom);
    lines_.reserve(4);
  }

  const std::string& GetText() const { return text_; }
  void SetText(std::string_view text);
  /// Height of a line of letters in canvas units.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  /// The size the letters are drawn at: FontSize times the interface's text scale,
  /// smaller again (never below FontSize) where the larger letters would not fit.
  float DrawnFontSize() const { return drawSize_; }

  /// The interface's text scale (1 normal; the player's larger text settings): every
  /// label lays itself out again at its next draw.
  static void SetSizeScale(float scale);
  static float SizeScale() { return sizeScale_; }
  HorizontalAlignment GetHorizontalAlignment() const { return horizontal_; }
  VerticalAlignment GetVerticalAlignment() const { return vertical_; }
  void SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
    horizontal_ = h;
    vertical_ = v;
  }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap);
  bool RichText() const { return richText_; }
  void SetRichText(bool rich);
  /// Multiplies the distance between lines.
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    dirty_ = true;
  }

  /// A copy of the text drawn under it, `offset` canvas units away (x right, y down).
  void SetShadow(bool enabled, const Color& color = Color(0.0f, 0.0f, 0.0f, 0.5f), Vector2 offset = {4.0f, 4.0f});
  /// An outline `width` canvas units thick around every letter.
  void SetOutline(bool enabled, const Color& color = Color::Black(), float width = 3.0f);

  /// Width of the text on one line (no wrapping), canvas units.
  float PreferredWidth();
  /// Lines of the last layout.
  int LineCount() const { return static_cast<int>(lines_.size()); }
  /// Letters and icons laid out in the last layout that the fonts could draw
  /// (a glyph missing from the font counts as not drawn).
  int DrawnGlyphCount() const { return drawnGlyphs_; }

  void Populate(UiDrawList& list, const UiRect& rect, Vector2 scale, float alpha) override;

 private:
  struct Item {
    char32_t code = 0;
    const TextIcon* icon = nullptr;
    Color color;
    bool ownColor = false;
    float advance = 0.0f;
  };
  struct Quad {
    Vector2 min{0.0f}, max{0.0f};  // from the rectangle's top-left, y down
    Vector2 uvMin{0.0f}, uvMax{0.0f};
    const Texture* texture = nullptr;
    Color color;
    bool ownColor = false;
  };
  struct Line {
    int first = 0, count = 0;
    float width = 0.0f;
  };
  void Parse();
  void Layout(float width, float height);
  /// Layout at the scaled size, stepping down towards FontSize until it fits.
  void LayoutToFit(float width, float height);
  static bool IsWide(char32_t c);

  static constexpr std::size_t TextRoom = 64;
  std::string text_;
  float fontSize_ = 48.0f;
  float drawSize_ = 48.0f;
  float appliedScale_ = 1.0f;
  static inline float sizeScale_ = 1.0f;
  HorizontalAlignment horizontal_ = HorizontalAlignment::Center;
  VerticalAlignment vertical_ = VerticalAlignment::Middle;
  bool wrap_ = true;
  bool richText_ = true;
  float lineSpacing_ = 1.0f;
  bool shadow_ = false;
  Color shadowColor_;
  Vector2 shadowOffset_{0.0f};
  bool outline_ = false;
  Color outlineColor_;
  float outlineWidth_ = 0.0f;

  bool dirty_ = true;
  bool parsed_ = false;
  float laidOutWidth_ = -1.0f;
  float laidOutHeight_ = -1.0f;
  int drawnGlyphs_ = 0;
  std::vector<Item> items_;
  std::vector<Color> colorStack_;
  std::vector<Line> lines_;
  std::vector<Quad> quads_;
};

}  // namespace engine
