/*
 * Checks where interface elements end up and what is drawn for them. Layout tests read resolved
 * rectangles on a 1080 x 1920 canvas with y pointing up. Image and text tests have UiSystem build
 * a frame, then read the vertices in its draw list, four to a quad, or the figures the text kept
 * from that draw. Text is measured first and boxes are sized from the result, so the checks do not
 * depend on the font's exact widths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::UiRect;
using engine::Vector2;

class LayoutTest : public uitest::UiFixture {};

TEST_F(LayoutTest, RectTransformsResolveAnchorsPivotPositionSizeAndScale) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    UiRect expected;  // inside a parent at (100, 200) of 800 x 1000
  };
  // Where the anchors coincide, size is the element's own size; where they are apart, it is added
  // to the stretch between them. So the stretched case is 800 - 40 = 760 by 1000 - 60 = 940. The
  // top-left case starts from the anchor (100, 1200), moves to (110, 1180) and hangs 50 below it,
  // at 1130.
  const Case cases[] = {
      {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 675, 100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {110, 1130, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {120, 230, 760, 940}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {100, 230, 800, 120}},
  };
  engine::SceneObject& parent = engine::SceneObject::Create("Parent", canvas);
  engine::RectTransform::Of(parent).Place({0, 0}, {100, 200}, {800, 1000});
  // With the pivot in the lower-left corner the parent's rectangle starts at (100, 200), the point
  // that the expected values, and later the scaling, count from.
  engine::RectTransform::Of(parent).SetPivot({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& o = engine::SceneObject::Create(c.name, &parent);
    auto& rt = engine::RectTransform::Of(o);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.position);
    rt.SetSizeDelta(c.size);
    EXPECT_EQ(rt.Rect(), c.expected);
  }
  // a scaled parent scales its children around its pivot, the Transform offset moves them
  parent.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
  engine::SceneObject& child = engine::SceneObject::Create("Child", &parent);
  auto& rt = engine::RectTransform::Of(child);
  rt.Place({0, 0}, {100, 100}, {200, 200});
  child.GetTransform().SetLocalPosition({20, 0, 0});
  // Both the child's position and its Transform offset are halved: (100 + 20) * 0.5 = 60 across
  // and 100 * 0.5 = 50 up from the parent's pivot. The 200 x 200 size becomes 100 x 100.
  EXPECT_EQ(rt.Rect(), (UiRect{100 + 60, 200 + 50, 100, 100}));
}

TEST_F(LayoutTest, TheCanvasIsLetterboxedOnAScreenOfAnotherShape) {
  engine::Canvas& c = *canvas->GetComponent<engine::Canvas>();
  engine::Input::SetScreen({1000.0f, 1000.0f}, 0.0f);  // square: bars left and right
  // The height decides the scale: 1000 / 1920 is about 0.521, which makes the canvas 562.5 wide
  // and leaves a bar of 218.75 on either side.
  EXPECT_FLOAT_EQ(c.ScaleFactor(), 1000.0f / 1920.0f);
  const Vector2 bottomLeft = c.CanvasToScreen({0, 0});
  EXPECT_NEAR(bottomLeft.x, (1000.0f - 1080.0f * c.ScaleFactor()) * 0.5f, 1e-3f);
  // Canvas y runs up and screen y runs down, so the canvas's bottom edge is at screen y 1000.
  EXPECT_NEAR(bottomLeft.y, 1000.0f, 1e-3f);
  const Vector2 back = c.ScreenToCanvas(c.CanvasToScreen({540, 300}));
  EXPECT_NEAR(back.x, 540.0f, 1e-3f);
  EXPECT_NEAR(back.y, 300.0f, 1e-3f);
  // The camera has to agree with the canvas's own conversion: the top-right corner lies one bar's
  // width in from the right edge, at x 781.25.
  const engine::Vector3 p = c.Camera().WorldToScreenPoint({1080, 1920, 0});
  EXPECT_NEAR(p.x, 1000.0f - bottomLeft.x, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);
}

TEST_F(LayoutTest, ImageFillsCoverTheirShareOfTheRectangle) {
  // GetComponent returns a pointer, and [0] turns it into a reference. The box is centred on its
  // position, so it spans x from 340 to 740.
  engine::Image& image = Box("Bar", {540, 960}, {400, 100}).GetComponent<engine::Image>()[0];
  image.SetSprite(engine::Sprite::FromTexture(std::make_shared<engine::Texture>(4, 4)));
  engine::UiSystem& ui = engine.GetService<engine::UiSystem>();
  image.SetFillMethod(engine::FillMethod::Horizontal);
  image.SetFillAmount(0.25f);
  ui.BuildFrame();
  const auto& v = ui.DrawList().Vertices();
  ASSERT_EQ(v.size(), 4u);
  // A quarter of the 400 width is 100. Vertices 0 and 1 are the two ends of one horizontal edge.
  EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 100.0f);
  EXPECT_FLOAT_EQ(v[1].uv.x, 0.25f) << "the picture is cut, not squeezed";

  image.SetFillReversed(true);
  ui.BuildFrame();
  EXPECT_FLOAT_EQ(ui.DrawList().Vertices()[1].position.x, 740.0f) << "filled from the right edge";

  image.SetFillMethod(engine::FillMethod::Radial360);
  image.SetFillReversed(false);
  image.SetFillAmount(0.5f);
  ui.BuildFrame();
  float minX = 1e9f;
  // The box's left half would begin at 340; a smallest x of 540, the centre line, shows that
  // nothing was drawn there.
  for (const auto& vertex : ui.DrawList().Vertices()) minX = std::min(minX, vertex.position.x);
  EXPECT_NEAR(minX, 540.0f, 0.01f) << "half a clockwise sweep from twelve covers the right half";

  image.SetFillAmount(0.0f);
  ui.BuildFrame();
  // An empty fill is checked through the indices, since without them no triangle is drawn.
  EXPECT_TRUE(ui.DrawList().Indices().empty());
}

TEST_F(LayoutTest, TweensMoveResizeAndFadeElements) {
  engine::SceneObject& o = Box("Panel", {100, 100}, {200, 200});
  auto& rt = engine::RectTransform::Of(o);
  auto& image = *o.GetComponent<engine::Image>();
  auto& group = o.AddComponent<engine::CanvasGroup>();
  rt.DoAnchorPos({300, 400}, 0.5f);
  rt.DoSizeDelta({50, 60}, 0.5f);
  image.DoFade(0.0f, 0.5f);
  // SetUpdate(true) puts this one fade on real time; the other three tweens stay on game time.
  group.DoFade(0.25f, 0.5f).SetUpdate(true);
  engine.Time().timeScale = 0.0f;
  // Forty frames are more than a 0.5 s tween needs, so whatever has not moved by then was held by
  // the time scale.
  engine.StepFrames(40);
  EXPECT_EQ(rt.AnchoredPosition(), Vector2(100, 100)) << "game-time tweens wait while paused";
  EXPECT_FLOAT_EQ(group.Alpha(), 0.25f) << "a real-time fade does not";
  engine.Time().timeScale = 1.0f;
  engine.StepFrames(40);
  EXPECT_EQ(rt.AnchoredPosition(), Vector2(300, 400));
  EXPECT_EQ(rt.SizeDelta(), Vector2(50, 60));
  EXPECT_FLOAT_EQ(image.Alpha(), 0.0f);
}

// Adds text helpers for tests that need real glyphs. A skip in SetUp keeps the test body from
// running, so the tests can use both fonts without checking for them.
class TextTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    if (!engine::UiFont::Get(engine::FontFace::Text) || !engine::UiFont::Get(engine::FontFace::Icons))
      GTEST_SKIP() << "fonts-mplus or fonts-font-awesome is not installed";
  }
  // Centres a label of the given size on the canvas. It stays there and is drawn in later frames
  // too, so a test that makes several destroys each one before it counts or measures the next.
  engine::Text& Label(Vector2 size, std::string_view text) {
    engine::SceneObject& o = engine::SceneObject::Create("Label", canvas);
    engine::RectTransform::Of(o).Place({0.5f, 0.5f}, {0, 0}, size);
    auto& t = o.AddComponent<engine::Text>();
    t.SetFontSize(50.0f);
    t.SetText(text);
    return t;
  }
  // Line counts, glyph counts and drawn sizes come from a draw, so this has to run before they are
  // read.
  void Draw() { engine.GetService<engine::UiSystem>().BuildFrame(); }
};

TEST_F(TextTest, WrapsAtSpacesAndBetweenJapaneseCharacters) {
  struct Case {
    const char* text;
    float widthShare;  // of the text's one-line width
    int lines;
  };
  // The share is of the measured width: 0.3 needs 1 / 0.3 = 3.3, so four lines, and 0.51 just
  // holds three of the six kana. A trailing line break opens an empty third line.
  const Case cases[] = {
      {"Play again", 1.01f, 1},
      {"Play again", 0.9f, 2},
      {"one\ntwo\n", 5.0f, 3},
      {"Supercalifragilistic", 0.3f, 4},  // no space: broken where it overflows
      {"\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B", 0.51f, 2},  // six kana
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Text& probe = Label({100, 100}, c.text);
    const float width = probe.PreferredWidth() * c.widthShare;
    // Removed at once rather than with Destroy, which waits for the end of a frame, and no frame
    // is stepped here.
    engine::SceneObject::DestroyImmediate(probe.GetSceneObject());
    engine::Text& t = Label({width, 400}, c.text);
    Draw();
    EXPECT_EQ(t.LineCount(), c.lines);
    engine::SceneObject::DestroyImmediate(t.GetSceneObject());
  }
}

TEST_F(TextTest, ColourTagsAndSpriteIconsAreDrawnNotShown) {
  engine::Text& t = Label({1000, 200}, "<color=#ff0000>1</color>2<sprite name=\"Coin\"><b>");
  t.SetColor(engine::Color(0, 0, 1));
  Draw();
  const auto& v = engine.GetService<engine::UiSystem>().DrawList().Vertices();
  // "1" red, "2" in the text's colour, "<b>" as written, then (drawn with the icon
  // font's texture) the coin in its own gold
  EXPECT_EQ(t.DrawnGlyphCount(), 6);
  // Six glyphs of four vertices each: "1" starts at 0, "2" at 4, the three characters of "<b>" at
  // 8, and the coin at 20.
  ASSERT_EQ(v.size(), 24u);
  EXPECT_EQ(v[0].color, engine::Color(1, 0, 0));
  EXPECT_EQ(v[4].color, engine::Color(0, 0, 1));
  EXPECT_EQ(v[20].color, engine::SpriteRegistry::Find("Coin")->color);
}

TEST_F(TextTest, JapaneseGlyphsComeFromTheFontNotAsBoxes) {
  engine::Text& t = Label({1000, 200}, "\xE3\x81\xAF\xE3\x81\x84 \xE6\x97\xA5\xE6\x9C\xAC");  // "はい 日本"
  Draw();
  // Five characters, but the space has nothing to draw.
  EXPECT_EQ(t.DrawnGlyphCount(), 4);
  EXPECT_EQ(engine::UiFont::Get(engine::FontFace::Text)->Overflowed(), 0);
}

TEST_F(TextTest, OutlineAndShadowDrawCopiesUnderTheLetters) {
  engine::Text& t = Label({1000, 200}, "A");
  t.SetOutline(true, engine::Color::Black(), 3.0f);
  t.SetShadow(true);
  Draw();
  const auto& v = engine.GetService<engine::UiSystem>().DrawList().Vertices();
  ASSERT_EQ(v.size(), 4u * 10u);  // shadow, eight outline copies, the letter
  // Later quads cover earlier ones, so the letter has to come last. It is white because the label
  // was given no colour of its own.
  EXPECT_EQ(v.back().color, engine::Color::White());
  EXPECT_EQ(v.front().color.r, 0.0f);
}

TEST_F(TextTest, AScaledBoxShrinksItsLettersAndKeepsItsLines) {
  // A button's label as the button pops in and shrinks away: the box scaled around its
  // centre, the label filling it.
  for (const char* text : {"Play again", "\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4"}) {  // "プレイ"
    // Set in the pass at scale 1 and used by those after it, so 1.0 must stay first in the list.
    float fullWidth = 0.0f;
    for (const float scale : {1.0f, 0.5f, 0.05f, 0.0f}) {
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(scale));
      engine::SceneObject& button = engine::SceneObject::Create("Button", canvas);
      engine::RectTransform::Of(button).Place({0.5f, 0.5f}, {0, 0}, {360, 130});
      button.GetTransform().SetLocalScale({scale, scale, 1.0f});
      engine::SceneObject& label = engine::SceneObject::Create("Label", &button);
      engine::RectTransform::Of(label).Stretch();
      auto& t = label.AddComponent<engine::Text>();
      t.SetFontSize(50.0f);
      t.SetText(text);
      Draw();
      const auto& v = engine.GetService<engine::UiSystem>().DrawList().Vertices();
      if (scale == 0.0f) {
        EXPECT_TRUE(v.empty()) << "a box scaled to nothing draws nothing";
      } else {
        EXPECT_EQ(t.LineCount(), 1) << "laid out in the label's own width, not the shrunken one";
        ASSERT_FALSE(v.empty());
        float left = 1e9f, right = -1e9f;
        for (const auto& vertex : v) {
          left = std::min(left, vertex.position.x);
          right = std::max(right, vertex.position.x);
          // 180 and 65 are half of the 360 x 130 box, measured from the canvas centre at (540,
          // 960). At scale 0.05 the letters have to fit within 9 units to either side.
          EXPECT_LE(std::abs(vertex.position.x - 540.0f), 180.0f * scale + 0.01f) << "inside the scaled box";
          EXPECT_LE(std::abs(vertex.position.y - 960.0f), 65.0f * scale + 0.01f) << "inside the scaled box";
        }
        if (scale == 1.0f) fullWidth = right - left;
        EXPECT_NEAR(right - left, fullWidth * scale, 0.01f * fullWidth) << "the letters shrink with the box";
      }
      // Takes the label with it. A button left behind would add its letters to the next pass's
      // vertices.
      engine::SceneObject::DestroyImmediate(button);
    }
  }
}

}  // namespace

TEST_F(TextTest, TheInterfaceTextScaleGrowsLettersOnlyWhereTheyStillFit) {
  // Normal size: one line of "Play" needs this much room.
  engine::Text& probe = Label({1000, 200}, "Play");
  const float width = probe.PreferredWidth();
  engine::SceneObject::DestroyImmediate(probe.GetSceneObject());
  struct Case {
    const char* what;
    Vector2 box;
    float scale;
    float drawnMin, drawnMax;  // the drawn size, in font sizes
  };
  // At 1.3 times the text's width the letters can grow to about 1.3 and no further, and the lower
  // bound of 1.05 makes sure that they grew at all. In the half-width box the text does not fit
  // even at 1.0, but it must not shrink.
  const Case cases[] = {
      {"room to spare: the full scale", {width * 3.0f, 200.0f}, 1.5f, 1.5f, 1.5f},
      {"a box a third too narrow for 1.5: in between", {width * 1.3f, 70.0f}, 1.5f, 1.05f, 1.3f},
      {"a box too small even at the normal size: never below it", {width * 0.5f, 30.0f}, 1.5f, 1.0f, 1.0f},
      {"normal", {width * 3.0f, 200.0f}, 1.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The scale is shared by all texts, not kept per label, which is why the test puts it back to
    // 1 at its end; otherwise later tests would draw larger letters.
    engine::Text::SetSizeScale(c.scale);
    engine::Text& t = Label(c.box, "Play");
    Draw();
    EXPECT_GE(t.DrawnFontSize(), t.FontSize() * c.drawnMin - 0.01f);
    EXPECT_LE(t.DrawnFontSize(), t.FontSize() * c.drawnMax + 0.01f);
    if (c.drawnMin > 1.0f) EXPECT_EQ(t.LineCount(), 1);  // grown without breaking the line
    engine::SceneObject::DestroyImmediate(t.GetSceneObject());
  }
  // A label already on screen follows a change at its next draw.
  engine::Text& live = Label({width * 3.0f, 200.0f}, "Play");
  engine::Text::SetSizeScale(1.0f);
  Draw();
  EXPECT_FLOAT_EQ(live.DrawnFontSize(), 50.0f);
  engine::Text::SetSizeScale(1.25f);
  Draw();
  // 50 * 1.25 = 62.5. The text itself was not touched between the two draws, so the change of
  // scale alone must cause the new layout.
  EXPECT_FLOAT_EQ(live.DrawnFontSize(), 62.5f);
  engine::Text::SetSizeScale(1.0f);
}
