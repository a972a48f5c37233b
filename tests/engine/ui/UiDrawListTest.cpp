// The interface's draw list: which shading each command asks of the renderer, where a
// shape joins the last command rather than costing a draw call, and the shapes it drops
// because opaque plain rectangles drawn later hide them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"

namespace {

using engine::Color;
using engine::UiDrawList;
using engine::UiRect;
using engine::UiShading;
using engine::UiShape;
using engine::Vector2;

// The two colours differ in alpha alone, so a different result between them comes from opacity.
const Color Opaque(0.2f, 0.4f, 0.6f, 1.0f);
const Color SeeThrough(0.2f, 0.4f, 0.6f, 0.5f);
const Vector2 Uv0(0.0f), Uv1(1.0f);

/// The first vertex of every quad still drawn, in draw order, named by the quad's place
/// in the order it was added (four vertices each).
std::vector<std::uint32_t> DrawnQuads(const UiDrawList& list) {
  // A quad takes six indices, and dividing its first index by four gives its number: vertex 12
  // belongs to quad 3. This works after shapes are dropped because their vertices stay in the list
  // and just their indices go, so the numbering does not shift.
  std::vector<std::uint32_t> quads;
  for (const auto& c : list.Commands())
    for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; i += 6)
      quads.push_back(list.Indices()[i] / 4);
  return quads;
}

TEST(UiDrawList, EachCommandAsksOnlyForTheShadingItsShapesNeed) {
  engine::Texture atlas(4, 4, "atlas"), sprite(4, 4, "sprite");
  struct Case {
    const char* name;
    const engine::Texture* texture;
    UiShape shape;
    std::uint8_t shading;
  };
  const Case cases[] = {
      {"plain panel", nullptr, {}, 0},
      {"rounded panel", nullptr, {24.0f, false}, UiShading::Rounded},
      {"grey panel", nullptr, {0.0f, true}, UiShading::Grey},
      {"sprite", &sprite, {}, UiShading::Texture},
      {"glyph of the atlas", &atlas, {}, UiShading::Texture},
      {"rounded grey sprite", &sprite, {24.0f, true}, UiShading::All},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiDrawList list;
    // The solid source names a texture and the point in it that is white. Setting it must not by
    // itself make a plain panel textured, which the first case checks.
    list.SetSolidSource(&atlas, {0.5f, 0.5f});
    list.AddQuad({100, 100, 200, 120}, Uv0, Uv1, Opaque, c.texture, c.shape);
    ASSERT_EQ(list.Commands().size(), 1u);
    // The comparison is exact, so a command that asks for more shading than its shape needs fails
    // as well as one that asks for less.
    EXPECT_EQ(list.Commands()[0].shading, c.shading);
  }
}

TEST(UiDrawList, SmallShapesShareACommandWhileLargeOnesKeepTheirCheapShading) {
  engine::Texture atlas(4, 4, "atlas"), sprite(4, 4, "sprite");
  // The sizes decide the outcome: the bullet covers 400 square units, while the screen covers
  // 2,073,600, where shading that is not needed would cost far more than an extra draw call.
  const UiRect glyph{100, 100, 40, 60}, screen{0, 0, 1080, 1920}, bullet{150, 100, 20, 20};
  {
    SCOPED_TRACE("a screen-sized panel after a label gets a plain command of its own");
    UiDrawList list;
    list.SetSolidSource(&atlas, {0.5f, 0.5f});
    list.AddQuad(glyph, Uv0, Uv1, Opaque, &atlas);
    list.AddQuad(screen, Uv0, Uv1, SeeThrough, nullptr);
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.Commands()[1].shading, 0);
  }
  {
    SCOPED_TRACE("a small plain shape rides with the glyphs on the atlas's white texel");
    UiDrawList list;
    list.SetSolidSource(&atlas, {0.5f, 0.5f});
    list.AddQuad(glyph, Uv0, Uv1, Opaque, &atlas);
    list.AddQuad(bullet, Uv0, Uv1, Opaque, nullptr);
    // The second glyph shows what sharing saves: if the bullet had its own command, these three
    // quads would take three commands instead of one.
    list.AddQuad(glyph, Uv0, Uv1, Opaque, &atlas);
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].texture, &atlas);
    EXPECT_EQ(list.Commands()[0].shading, UiShading::Texture);
    // Vertex 4 is the first of the second quad, the bullet. It was added with Uv0 and Uv1, but its
    // coordinates are replaced by the white point so that sampling the atlas leaves its colour
    // unchanged.
    EXPECT_EQ(list.Vertices()[4].uv, Vector2(0.5f, 0.5f)) << "the plain shape samples white";
  }
  {
    SCOPED_TRACE("a plain shape cannot ride with another texture than the white texel's");
    UiDrawList list;
    list.SetSolidSource(&atlas, {0.5f, 0.5f});
    list.AddQuad(glyph, Uv0, Uv1, Opaque, &sprite);
    list.AddQuad(bullet, Uv0, Uv1, Opaque, nullptr);
    EXPECT_EQ(list.Commands().size(), 2u);
  }
  {
    SCOPED_TRACE("a clip of its own starts a command whatever the shading");
    UiDrawList list;
    list.AddQuad(bullet, Uv0, Uv1, Opaque, nullptr);
    // The clip applies to shapes added after this call. Both bullets are otherwise identical, so
    // the clip alone accounts for the second command.
    list.SetClip(true, {0, 0, 500, 500});
    list.AddQuad(bullet, Uv0, Uv1, Opaque, nullptr);
    EXPECT_EQ(list.Commands().size(), 2u);
  }
}

TEST(UiDrawList, DropsWhatOpaquePlainRectanglesDrawnLaterHide) {
  engine::Texture sprite(4, 4, "sprite");
  const UiRect screen{0, 0, 1080, 1920}, sky{0, 960, 1080, 960}, street{0, 0, 1080, 960};
  // The card spans y 800 to 1100 and so crosses the line at 960 where sky and street meet. Neither
  // of them hides it alone; their areas have to be taken together.
  const UiRect card{100, 800, 300, 300};  // across the middle
  struct Later {
    UiRect rect;
    Color color;
    const engine::Texture* texture;
    UiShape shape;
    bool clipped;
  };
  struct Case {
    const char* name;
    std::vector<Later> later;
    bool hidden;
  };
  // The misses are narrow on purpose. The sliver leaves y 960 to 960.5 open, and the left strip
  // ends at x 300 while the card runs on to 400. The radius of 540 is half the screen's width, so
  // that shape has no plain middle to split off and remains one quad.
  const Case cases[] = {
      {"under one screen-sized panel", {{screen, Opaque, nullptr, {}, false}}, true},
      {"under two that meet edge to edge",
       {{sky, Opaque, nullptr, {}, false}, {street, Opaque, nullptr, {}, false}},
       true},
      {"a sliver between two shows",
       {{{0, 960.5f, 1080, 959.5f}, Opaque, nullptr, {}, false}, {street, Opaque, nullptr, {}, false}},
       false},
      {"one of them only covers half", {{sky, Opaque, nullptr, {}, false}}, false},
      {"a strip down the left side only", {{{0, 0, 300, 1920}, Opaque, nullptr, {}, false}}, false},
      {"two strips side by side",
       {{{0, 0, 300, 1920}, Opaque, nullptr, {}, false}, {{300, 0, 780, 1920}, Opaque, nullptr, {}, false}},
       true},
      {"see-through", {{screen, SeeThrough, nullptr, {}, false}}, false},
      {"rounded corners show what is under them", {{screen, Opaque, nullptr, {540.0f, false}, false}}, false},
      {"a sprite may be see-through", {{screen, Opaque, &sprite, {}, false}}, false},
      {"clipped to a scissor of whole pixels", {{screen, Opaque, nullptr, {}, true}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiDrawList list;
    list.AddQuad(screen, Uv0, Uv1, Opaque, nullptr);                // the background: quad 0
    // At this size and radius the card must stay a single quad; if it were split, the numbers of
    // all later quads would shift.
    list.AddQuad(card, Uv0, Uv1, Opaque, &sprite, {20.0f, false});  // a card on it: quad 1
    for (const Later& l : c.later) {
      // The clip is the whole screen, so the clipped case covers the same area as the first one
      // and differs in the flag alone.
      list.SetClip(l.clipped, screen);
      list.AddQuad(l.rect, Uv0, Uv1, l.color, l.texture, l.shape);
    }
    // Whether a shape is hidden depends on what is added after it, so the list is finished before
    // its indices are read.
    list.Finish();
    std::vector<std::uint32_t> expected;
    // Quads 0 and 1 are hidden or shown together, and the later ones are always expected. Two
    // covering panels give {2, 3}; a single panel that fails to cover gives {0, 1, 2}.
    if (!c.hidden) expected = {0, 1};
    for (std::uint32_t i = 0; i < c.later.size(); ++i) expected.push_back(2 + i);
    EXPECT_EQ(DrawnQuads(list), expected);
  }
}

TEST(UiDrawList, ALargeRoundedShapeShadesOnlyTheBandAroundItsPlainMiddle) {
  engine::Texture sprite(4, 4, "sprite");
  // The field middle is the shading expected of the inner part. The bands need the same plus the
  // rounded bit, so a grey picture keeps its texture and grey shading in both.
  struct Case {
    const char* name;
    const engine::Texture* texture;
    bool greyscale;
    std::uint8_t middle;
  };
  const Case cases[] = {
      {"a card", nullptr, false, 0},
      {"a grey picture", &sprite, true, UiShading::Texture | UiShading::Grey},
  };
  const UiRect card{90, 500, 900, 900};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiDrawList list;
    list.AddQuad(card, Uv0, Uv1, Opaque, c.texture, {48.0f, c.greyscale});
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.Commands()[0].shading, c.middle);
    EXPECT_EQ(list.Commands()[1].shading, c.middle | UiShading::Rounded);
    // the middle and four bands tile the card: same outer edges, shared inner edges
    float area = 0.0f, x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    const auto& v = list.Vertices();
    // Five quads of four vertices: the middle, which the first command draws, and the four bands.
    ASSERT_EQ(v.size(), 20u);
    for (std::size_t q = 0; q < v.size(); q += 4) {
      // Vertex 0 is a piece's upper left corner, 1 its upper right and 3 its lower left, so this
      // is width times height. With the outer edges checked below, a gap would bring the sum under
      // 810,000 and an overlap would push it over.
      area += (v[q + 1].position.x - v[q].position.x) * (v[q].position.y - v[q + 3].position.y);
      x0 = std::min(x0, v[q].position.x), x1 = std::max(x1, v[q + 1].position.x);
      y0 = std::min(y0, v[q + 3].position.y), y1 = std::max(y1, v[q].position.y);
      // Positions are measured from the centre of the card, (540, 950), and the half width stays
      // 450 in every piece. With a piece's own centre and size, the bands would round their own
      // corners instead of the card's.
      EXPECT_EQ(v[q].local, v[q].position - card.Center()) << "rounded as the whole card";
      EXPECT_EQ(v[q].shape.x, 450.0f);
    }
    EXPECT_FLOAT_EQ(area, 900.0f * 900.0f);
    EXPECT_EQ(x0, 90.0f);
    EXPECT_EQ(x1, 990.0f);
    EXPECT_EQ(y0, 500.0f);
    EXPECT_EQ(y1, 1400.0f);
  }
  {
    SCOPED_TRACE("an opaque plain card's middle hides what is under it, not its corners");
    UiDrawList list;
    list.AddQuad({0, 0, 1080, 1920}, Uv0, Uv1, Opaque, nullptr);    // 0
    // This picture starts 310 units in from the card's left edge and 300 up from its bottom, far
    // inside the 48-unit corners, so the plain middle covers it. The background reaches beyond the
    // card and stays.
    list.AddQuad({400, 800, 100, 100}, Uv0, Uv1, Opaque, &sprite);  // 1
    list.AddQuad(card, Uv0, Uv1, Opaque, nullptr, {48.0f, false});  // 2-6
    list.Finish();
    EXPECT_EQ(DrawnQuads(list), (std::vector<std::uint32_t>{0, 2, 3, 4, 5, 6}));
  }
  {
    SCOPED_TRACE("a button whose corners take most of it stays whole");
    UiDrawList list;
    // The radius of 75 is half the height of 150, so the corners meet and no plain strip remains
    // between them.
    list.AddQuad({100, 100, 600, 150}, Uv0, Uv1, Opaque, nullptr, {75.0f, false});
    EXPECT_EQ(list.Vertices().size(), 4u);
  }
}

TEST(UiDrawList, LeavesOutShapesWhollyOutsideTheCanvas) {
  struct Case {
    const char* name;
    UiRect rect;
    bool drawn;
  };
  // The canvas is 1080 by 1920. A shape that starts exactly at x 1080 or y 1920 shares just an
  // edge with it and counts as outside, while one reaching from -100 to 200 is kept whole.
  const Case cases[] = {
      {"left of it", {-700, 800, 600, 300}, false},
      {"touching its right edge from outside", {1080, 800, 600, 300}, false},
      {"above it", {100, 1920, 300, 300}, false},
      {"across its left edge", {-100, 800, 300, 300}, true},
      {"across its bottom edge", {100, -200, 300, 300}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiDrawList list;
    list.AddQuad(c.rect, Uv0, Uv1, Opaque, nullptr, {20.0f, false});
    const Vector2 fan[] = {{c.rect.x, c.rect.y}, {c.rect.XMax(), c.rect.y}, {c.rect.XMax(), c.rect.YMax()}};
    list.AddFan(c.rect, fan, 3, Uv0, Uv1, Opaque, nullptr);
    // The quad and the fan take six indices each, so 12 means both were kept and 0 means both were
    // left out.
    EXPECT_EQ(list.Indices().size(), c.drawn ? 12u : 0u);
  }
}

TEST(UiDrawList, DroppingKeepsTheDrawOrderAndJoinsTheCommandsLeftSideBySide) {
  engine::Texture atlas(4, 4, "atlas"), sprite(4, 4, "sprite");
  const UiRect screen{0, 0, 1080, 1920}, big{0, 0, 1080, 1000};
  UiDrawList list;
  list.SetSolidSource(&atlas, {0.5f, 0.5f});
  // Quads 0 to 2 lie under the opaque backdrop and go. Quad 5 also covers a glyph, number 4, but
  // it is see-through, so that glyph has to stay and must still be drawn before it.
  list.AddQuad({10, 10, 40, 40}, Uv0, Uv1, Opaque, &atlas);    // 0: a glyph, hidden
  list.AddQuad(big, Uv0, Uv1, Opaque, &sprite);                // 1: a picture, hidden
  list.AddQuad({20, 20, 40, 40}, Uv0, Uv1, Opaque, &atlas);    // 2: a glyph, hidden
  list.AddQuad(screen, Uv0, Uv1, Opaque, nullptr);             // 3: the backdrop
  list.AddQuad({30, 30, 40, 40}, Uv0, Uv1, Opaque, &atlas);    // 4: a glyph
  list.AddQuad(big, Uv0, Uv1, SeeThrough, &sprite);            // 5: a picture over it
  list.AddQuad({40, 1500, 40, 40}, Uv0, Uv1, Opaque, &atlas);  // 6: a glyph
  list.AddFan(screen, std::vector<Vector2>{{0, 0}, {1080, 0}, {1080, 1920}}.data(), 3, Uv0, Uv1, SeeThrough,
              nullptr);  // 7: a radial fill
  list.Finish();
  // the fan of three points is two triangles on vertices 28-31: it reads as quad 7
  EXPECT_EQ(DrawnQuads(list), (std::vector<std::uint32_t>{3, 4, 5, 6, 7}));
  // Dropping shapes takes index ranges out of the middle, so each command is compared with the one
  // before it to show that the ranges were closed up.
  for (std::size_t i = 1; i < list.Commands().size(); ++i) {
    const auto& a = list.Commands()[i - 1];
    const auto& b = list.Commands()[i];
    EXPECT_EQ(a.firstIndex + a.indexCount, b.firstIndex) << "commands stay back to back";
    EXPECT_FALSE(a.texture == b.texture && a.shading == b.shading) << "neighbours in one state are one command";
  }
  const auto& last = list.Commands().back();
  EXPECT_EQ(last.firstIndex + last.indexCount, list.Indices().size());
  // The third index from the end starts the last triangle. It must be vertex 28, the first vertex
  // of quad 7.
  EXPECT_EQ(list.Indices()[last.firstIndex + last.indexCount - 3], 7u * 4u) << "the fan is still drawn, last";
}

}  // namespace
