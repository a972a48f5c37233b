#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  clipped_ = false;
}

void UiDrawList::SetClip(bool clipped, const UiRect& clip) {
  clipped_ = clipped;
  clip_ = clip;
}

UiDrawCommand& UiDrawList::CommandFor(const Texture* texture) {
  if (!commands_.empty()) {
    UiDrawCommand& last = commands_.back();
    if (last.texture == texture && last.clipped == clipped_ && (!clipped_ || last.clip == clip_)) return last;
  }
  UiDrawCommand c;
  c.texture = texture;
  c.firstIndex = static_cast<std::uint32_t>(indices_.size());
  c.clipped = clipped_;
  c.clip = clip_;
  commands_.push_back(c);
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

void UiDrawList::AddQuad(const UiRect& rect, Vector2 uvMin, Vector2 uvMax, const Color& color, const Texture* texture,
                         const UiShape& shape) {
  AddQuadPart(rect, rect, uvMin, uvMax, color, texture, shape);
}

void UiDrawList::AddQuadPart(const UiRect& full, const UiRect& part, Vector2 uvMin, Vector2 uvMax, const Color& color,
                             const Texture* texture, const UiShape& shape) {
  if (part.width <= 0.0f || part.height <= 0.0f || color.a <= 0.0f) return;
  if (!texture && solidTexture_) {
    texture = solidTexture_;
    uvMin = uvMax = solidUv_;
  }
  UiDrawCommand& cmd = CommandFor(texture);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back(Vertex(full, {part.x, part.YMax()}, uvMin, uvMax, color, shape));
  vertices_.push_back(Vertex(full, {part.XMax(), part.YMax()}, uvMin, uvMax, color, shape));
  vertices_.push_back(Vertex(full, {part.XMax(), part.y}, uvMin, uvMax, color, shape));
  vertices_.push_back(Vertex(full, {part.x, part.y}, uvMin, uvMax, color, shape));
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  cmd.indexCount += 6;
}

void UiDrawList::AddFan(const UiRect& full, const Vector2* points, int count, Vector2 uvMin, Vector2 uvMax,
                        const Color& color, const Texture* texture, const UiShape& shape) {
  if (count < 2 || color.a <= 0.0f) return;
  if (!texture && solidTexture_) {
    texture = solidTexture_;
    uvMin = uvMax = solidUv_;
  }
  UiDrawCommand& cmd = CommandFor(texture);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back(Vertex(full, full.Center(), uvMin, uvMax, color, shape));
  for (int i = 0; i < count; ++i) vertices_.push_back(Vertex(full, points[i], uvMin, uvMax, color, shape));
  for (int i = 0; i + 1 < count; ++i) {
    indices_.push_back(base);
    indices_.push_back(base + 1 + static_cast<std::uint32_t>(i));
    indices_.push_back(base + 2 + static_cast<std::uint32_t>(i));
    cmd.indexCount += 3;
  }
}

}  // namespace engine
