/*
 * Turns an image's settings into one draw call: a whole quad, a part of one, or a fan around the
 * centre. Clips can animate the fill amount as well as the colour channels that Graphic handles.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/UiDrawList.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

bool Image::SetAnimatedFloat(std::string_view property, float value) {
  if (property == "fillAmount") {
    SetFillAmount(value);
    return true;
  }
  return Graphic::SetAnimatedFloat(property, value);
}

void Image::Populate(UiDrawList& list, const UiRect& rect, Vector2 /*scale*/, float alpha) {
  Color c = GetColor();
  c.a *= alpha;
  const Texture* texture = sprite_ ? sprite_->texture.get() : nullptr;
  const Vector2 uvMin = sprite_ ? sprite_->uvMin : Vector2(0.0f);
  const Vector2 uvMax = sprite_ ? sprite_->uvMax : Vector2(1.0f);
  // Half the shorter side is the largest radius that fits: a 100 by 40 rectangle caps it at 20.
  const UiShape shape{std::min(cornerRadius_, std::min(rect.width, rect.height) * 0.5f), greyscale_};
  switch (fillMethod_) {
    case FillMethod::None: list.AddQuad(rect, uvMin, uvMax, c, texture, shape); return;
    case FillMethod::Horizontal: {
      UiRect part = rect;
      part.width = rect.width * fillAmount_;
      // Keeps the right edge fixed: 200 wide at 0.25 leaves a 50-wide part starting 150 in.
      if (fillReversed_) part.x = rect.XMax() - part.width;
      list.AddQuadPart(rect, part, uvMin, uvMax, c, texture, shape);
      return;
    }
    case FillMethod::Radial360: {
      if (fillAmount_ <= 0.0f) return;
      // Clockwise from twelve o'clock, through points on the rectangle's edge at
      // even angle steps.
      constexpr int Steps = 48;
      std::array<Vector2, Steps + 2> points{};
      const Vector2 centre = rect.Center();
      const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
      const float sweep = fillAmount_ * 6.2831853f;
      int n = 0;
      // Both ends of the sweep are included, giving 49 points, which the array holds.
      for (int i = 0; i <= Steps; ++i) {
        const float a = sweep * static_cast<float>(i) / Steps;
        const float dx = std::sin(a) * (fillReversed_ ? -1.0f : 1.0f), dy = std::cos(a);
        // A near-zero component never reaches that pair of edges, so a huge distance lets the
        // other axis win and avoids dividing by zero.
        const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f;
        const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f;
        // The nearer edge is hit first: for 100 by 60 at 45 degrees, ty (about 42) beats tx (about
        // 71), giving centre + (30, 30).
        const float t = std::min(tx, ty);
        points[static_cast<std::size_t>(n++)] = centre + Vector2(dx, dy) * t;
      }
      list.AddFan(rect, points.data(), n, uvMin, uvMax, c, texture, shape);
      return;
    }
  }
}

}  // namespace engine
