#pragma once
// UiRect: an axis-aligned rectangle in canvas units (the 1080x1920 portrait reference),
// x to the right and y up from the canvas's bottom-left corner.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct UiRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 Size() const { return {width, height}; }
  /// Is `p` inside (edges included).
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }
  /// The overlap of two rectangles (zero size when they do not meet).
  static UiRect Intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace engine
