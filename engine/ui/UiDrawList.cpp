#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <array>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// What each shading adds to the fill of a canvas unit over a plain colour, and what a
// draw call costs in the same units (about an eighth of the screen filled plain). A
// shape joins the last command, which then shades all its pixels as either needs, when
// that costs less than a draw call of its own: a screen-sized panel never pays for a
// texture fetch or a rounded corner to save one call, and a glyph next to a small
// button does not cost a call to itself.
constexpr float TextureFillCost = 1.5f;
constexpr float RoundedFillCost = 2.0f;
constexpr float GreyFillCost = 0.5f;
constexpr float DrawCallCost = 250000.0f;
// How far inside a rounded shape's corner radius its coverage is whole at any window
// size the game draws at (the edge's smoothing is about two pixels wide, and a pixel
// is at most a few canvas units).
constexpr float RoundedEdgeMargin = 32.0f;

float FillCost(std::uint8_t shading) {
  float cost = 0.0f;
  if (shading & UiShading::Texture) cost += TextureFillCost;
  if (shading & UiShading::Rounded) cost += RoundedFillCost;
  if (shading & UiShading::Grey) cost += GreyFillCost;
  return cost;
}

std::uint8_t ShadingOf(const Texture* texture, const UiShape& shape) {
  std::uint8_t s = 0;
  if (texture) s |= UiShading::Texture;
  if (shape.cornerRadius > 0.0f) s |= UiShading::Rounded;
  if (shape.greyscale) s |= UiShading::Grey;
  return s;
}

/// Does x0-x1 by y0-y1 lie wholly outside the canvas? Then it draws no pixel: the
/// interface is drawn into the canvas's viewport, which cuts what is outside it.
bool OffCanvas(float x0, float y0, float x1, float y1) {
  return x1 <= 0.0f || y1 <= 0.0f || x0 >= Canvas::ReferenceWidth || y0 >= Canvas::ReferenceHeight;
}

/// An opaque rectangle drawn later, by its edges.
struct Cover {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  float Area() const { return (x1 - x0) * (y1 - y0); }
};

// Is the rectangle inside the covers together? The parts of it outside the first cover
// must lie inside the rest. A pixel takes the edges of a rectangle on one side and not
// the other, the same for every rectangle, so a closed rectangle inside closed covers
// has every one of its pixels drawn over by some cover.
bool Covered(float x0, float y0, float x1, float y1, const Cover* covers, int count) {
  if (count == 0) return false;
  const Cover& k = covers[0];
  const Cover* rest = covers + 1;
  const int others = count - 1;
  if (k.x1 <= x0 || k.x0 >= x1 || k.y1 <= y0 || k.y0 >= y1) return Covered(x0, y0, x1, y1, rest, others);
  if (x0 < k.x0 && !Covered(x0, y0, k.x0, y1, rest, others)) return false;
  if (k.x1 < x1 && !Covered(k.x1, y0, x1, y1, rest, others)) return false;
  const float mx0 = std::max(x0, k.x0), mx1 = std::min(x1, k.x1);
  if (y0 < k.y0 && !Covered(mx0, y0, mx1, k.y0, rest, others)) return false;
  if (k.y1 < y1 && !Covered(mx0, k.y1, mx1, y1, rest, others)) return false;
  return true;
}

}  // namespace

UiDrawList::UiDrawList() {
  vertices_.reserve(8192);
  indices_.reserve(12288);
  pieces_.reserve(2048);
  commands_.reserve(256);
}

float UiDrawList::VisibleArea(float x0, float y0, float x1, float y1) const {
  UiRect r =
      UiRect::Intersect({x0, y0, x1 - x0, y1 - y0}, {0.0f, 0.0f, Canvas::ReferenceWidth, Canvas::ReferenceHeight});
  if (clipped_) r = UiRect::Intersect(r, clip_);
  return r.width * r.height;
}

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  pieces_.clear();
  commandArea_ = 0.0f;
  clipped_ = false;
}

void UiDrawList::SetClip(bool clipped, const UiRect& clip) {
  clipped_ = clipped;
  clip_ = clip;
}

UiDrawCommand& UiDrawList::CommandFor(const Texture*& texture, Vector2& uvMin, Vector2& uvMax, std::uint8_t shading,
                                      float area) {
  // plain shapes carry the white texel's uv so that they can share a textured command
  if (!texture && solidTexture_) uvMin = uvMax = solidUv_;
  if (!commands_.empty()) {
    UiDrawCommand& last = commands_.back();
    const bool sameClip = last.clipped == clipped_ && (!clipped_ || last.clip == clip_);
    // a plain shape draws with the white texel where its command samples a texture
    const bool textureFits = texture == last.texture || (!texture && last.texture == solidTexture_) ||
                             (!last.texture && texture == solidTexture_);
    if (sameClip && textureFits) {
      const std::uint8_t merged = last.shading | shading;
      const float extra =
          area * (FillCost(merged) - FillCost(shading)) + commandArea_ * (FillCost(merged) - FillCost(last.shading));
      if (extra < DrawCallCost) {
        last.shading = merged;
        if (!last.texture) last.texture = texture;
        commandArea_ += area;
        return last;
      }
    }
  }
  UiDrawCommand c;
  c.texture = texture;
  c.shading = shading;
  c.firstIndex = static_cast<std::uint32_t>(indices_.size());
  c.clipped = clipped_;
  c.clip = clip_;
  commands_.push_back(c);
  commandArea_ = area;
  return commands_.back();
}

UiVertex UiDrawList::Vertex(const UiRect& full, Vector2 p, Vector2 uvMin, Vector2 uvMax, const Color& color,
                            const UiShape& shape) const {
  UiVertex v;
  v.position = p;
  const float fx = full.width > 0.0f ? (p.x - full.x) / full.width : 0.0f;
  const float fy = full.height > 0.0f ? (full.YMax() - p.y) / full.height : 0.0f;
  v.uv = {uvMin.x + (uvMax.x - uvMin.x) * fx, uvMin.y + (uvMax.y - uvMin.y) * fy};
  const Vector2 c = full.Center();
  v.local = p - c;
  v.shape = {full.width * 0.5f, full.height * 0.5f, shape.cornerRadius, shape.greyscale ? 1.0f : 0.0f};
  v.color = color;
  return v;
}

void UiDrawList::AddPiece(std::uint32_t firstIndex, float x0, float y0, float x1, float y1, bool cover) {
  Piece p;
  p.firstIndex = firstIndex;
  p.indexCount = static_cast<std::uint32_t>(indices_.size()) - firstIndex;
  p.x0 = x0;
  p.y0 = y0;
  p.x1 = x1;
  p.y1 = y1;
  p.cover = cover;
  pieces_.push_back(p);
}

void UiDrawList::AddQuad(const UiRect& rect, Vector2 uvMin, Vector2 uvMax, const Color& color, const Texture* texture,
                         const UiShape& shape) {
  AddQuadPart(rect, rect, uvMin, uvMax, color, texture, shape);
}

void UiDrawList::AddQuadPart(const UiRect& full, const UiRect& part, Vector2 uvMin, Vector2 uvMax, const Color& color,
                             const Texture* texture, const UiShape& shape) {
  if (part.width <= 0.0f || part.height <= 0.0f || color.a <= 0.0f) return;
  const std::uint8_t shading = ShadingOf(texture, shape);
  const float x0 = part.x, x1 = part.XMax(), y0 = part.y, y1 = part.YMax();
  if (shading & UiShading::Rounded) {
    // A large rounded shape: its middle, well clear of the corners' edge, draws at full
    // coverage without the rounded-corner distance, and only the band around it pays
    // for it. The pieces meet on shared edges, so every pixel is drawn once as before.
    const float inset = shape.cornerRadius + RoundedEdgeMargin;
    const float ix0 = std::max(x0, full.x + inset), ix1 = std::min(x1, full.XMax() - inset);
    const float iy0 = std::max(y0, full.y + inset), iy1 = std::min(y1, full.YMax() - inset);
    // the middle and the band may each cost a draw call
    if (ix0 < ix1 && iy0 < iy1 && VisibleArea(ix0, iy0, ix1, iy1) * RoundedFillCost > 2.0f * DrawCallCost) {
      const auto inner = static_cast<std::uint8_t>(shading & ~UiShading::Rounded);
      AddRect(full, ix0, iy0, ix1, iy1, uvMin, uvMax, color, texture, shape, inner);
      AddRect(full, x0, y0, x1, iy0, uvMin, uvMax, color, texture, shape, shading);
      AddRect(full, x0, iy1, x1, y1, uvMin, uvMax, color, texture, shape, shading);
      AddRect(full, x0, iy0, ix0, iy1, uvMin, uvMax, color, texture, shape, shading);
      AddRect(full, ix1, iy0, x1, iy1, uvMin, uvMax, color, texture, shape, shading);
      return;
    }
  }
  AddRect(full, x0, y0, x1, y1, uvMin, uvMax, color, texture, shape, shading);
}

void UiDrawList::AddRect(const UiRect& full, float x0, float y0, float x1, float y1, Vector2 uvMin, Vector2 uvMax,
                         const Color& color, const Texture* texture, const UiShape& shape, std::uint8_t shading) {
  if (x0 >= x1 || y0 >= y1 || OffCanvas(x0, y0, x1, y1)) return;
  const bool cover = shading == 0 && color.a >= 1.0f && !clipped_;
  UiDrawCommand& cmd = CommandFor(texture, uvMin, uvMax, shading, VisibleArea(x0, y0, x1, y1));
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const auto first = static_cast<std::uint32_t>(indices_.size());
  vertices_.push_back(Vertex(full, {x0, y1}, uvMin, uvMax, color, shape));
  vertices_.push_back(Vertex(full, {x1, y1}, uvMin, uvMax, color, shape));
  vertices_.push_back(Vertex(full, {x1, y0}, uvMin, uvMax, color, shape));
  vertices_.push_back(Vertex(full, {x0, y0}, uvMin, uvMax, color, shape));
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  cmd.indexCount += 6;
  AddPiece(first, x0, y0, x1, y1, cover);
}

void UiDrawList::AddFan(const UiRect& full, const Vector2* points, int count, Vector2 uvMin, Vector2 uvMax,
                        const Color& color, const Texture* texture, const UiShape& shape) {
  if (count < 2 || color.a <= 0.0f) return;
  Vector2 lo = full.Center(), hi = full.Center();
  for (int i = 0; i < count; ++i) {
    lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y)};
    hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y)};
  }
  if (OffCanvas(lo.x, lo.y, hi.x, hi.y)) return;
  UiDrawCommand& cmd =
      CommandFor(texture, uvMin, uvMax, ShadingOf(texture, shape), VisibleArea(lo.x, lo.y, hi.x, hi.y));
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const auto first = static_cast<std::uint32_t>(indices_.size());
  vertices_.push_back(Vertex(full, full.Center(), uvMin, uvMax, color, shape));
  for (int i = 0; i < count; ++i) vertices_.push_back(Vertex(full, points[i], uvMin, uvMax, color, shape));
  for (int i = 0; i + 1 < count; ++i) {
    indices_.push_back(base);
    indices_.push_back(base + 1 + static_cast<std::uint32_t>(i));
    indices_.push_back(base + 2 + static_cast<std::uint32_t>(i));
    cmd.indexCount += 3;
  }
  AddPiece(first, lo.x, lo.y, hi.x, hi.y, false);
}

void UiDrawList::Finish() {
  MarkHidden();
  DropHidden();
}

void UiDrawList::MarkHidden() {
  // From the last piece back, against the largest few covers drawn after it: a full
  // screen background under the panels of a screen is what this is for.
  constexpr int MaxCovers = 4;
  std::array<Cover, MaxCovers> covers{};
  int count = 0;
  for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
    Piece& p = *it;
    p.hidden = Covered(p.x0, p.y0, p.x1, p.y1, covers.data(), count);
    if (!p.cover || p.hidden) continue;
    const Cover c{p.x0, p.y0, p.x1, p.y1};
    if (count < MaxCovers) {
      covers[static_cast<std::size_t>(count++)] = c;
      continue;
    }
    auto smallest = std::min_element(covers.begin(), covers.end(),
                                     [](const Cover& a, const Cover& b) { return a.Area() < b.Area(); });
    if (smallest->Area() < c.Area()) *smallest = c;
  }
}

void UiDrawList::DropHidden() {
  if (std::none_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.hidden; })) return;
  // Pieces and commands are both in index order: move the shown pieces' indices down
  // over the hidden ones, command by command.
  std::uint32_t write = 0;
  std::size_t piece = 0, kept = 0;
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    UiDrawCommand c = commands_[i];
    const std::uint32_t end = c.firstIndex + c.indexCount;
    c.firstIndex = write;
    for (; piece < pieces_.size() && pieces_[piece].firstIndex < end; ++piece) {
      const Piece& p = pieces_[piece];
      if (p.hidden) continue;
      std::copy_n(indices_.begin() + p.firstIndex, p.indexCount, indices_.begin() + write);
      write += p.indexCount;
    }
    c.indexCount = write - c.firstIndex;
    if (c.indexCount == 0) continue;
    if (kept > 0) {
      UiDrawCommand& before = commands_[kept - 1];
      if (before.texture == c.texture && before.shading == c.shading && before.clipped == c.clipped &&
          (!c.clipped || before.clip == c.clip)) {
        before.indexCount += c.indexCount;
        continue;
      }
    }
    commands_[kept++] = c;
  }
  commands_.resize(kept);
  indices_.resize(write);
  // the pieces' index ranges are stale now: a second Finish must not move them again
  pieces_.clear();
}

}  // namespace engine
