/*
 * Converts between screen pixels (y down) and canvas units (y up), and registers the canvas with
 * UiSystem while it is enabled. Both directions share ScaleFactor and ScreenOffset, so they stay
 * inverses of each other.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Vector3 UiCamera::WorldToScreenPoint(const Vector3& canvasPoint) const {
  const Vector2 s = canvas_.CanvasToScreen({canvasPoint.x, canvasPoint.y});
  return {s.x, s.y, canvasPoint.z};
}

Vector3 UiCamera::ScreenToWorldPoint(const Vector3& screenPoint) const {
  const Vector2 c = canvas_.ScreenToCanvas({screenPoint.x, screenPoint.y});
  return {c.x, c.y, screenPoint.z};
}

float Canvas::ScaleFactor() const {
  const Vector2 screen = Input::ScreenSize();
  // A screen without area gives 1, which keeps ScreenToCanvas from dividing by zero.
  if (screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
  // The smaller ratio fits the whole canvas: a 1920x1080 screen gives min(1.78, 0.5625) = 0.5625.
  return std::min(screen.x / ReferenceWidth, screen.y / ReferenceHeight);
}

Vector2 Canvas::ScreenOffset() const {
  const Vector2 screen = Input::ScreenSize();
  const float k = ScaleFactor();
  // the bottom-left corner: x from the left edge, y from the top edge
  return {(screen.x - ReferenceWidth * k) * 0.5f, (screen.y + ReferenceHeight * k) * 0.5f};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  const float k = ScaleFactor();
  const Vector2 o = ScreenOffset();
  // On that screen the offset is (656.25, 1080), so pixel (960, 540) maps to (540, 960), the
  // canvas centre.
  return {(screen.x - o.x) / k, (o.y - screen.y) / k};
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
  const float k = ScaleFactor();
  const Vector2 o = ScreenOffset();
  return {o.x + p.x * k, o.y - p.y * k};
}

void Canvas::Awake() { RectTransform::Of(GetSceneObject()); }
void Canvas::OnEnable() { Engine::Current().GetService<UiSystem>().AddCanvas(*this); }
void Canvas::OnDisable() { Engine::Current().GetService<UiSystem>().RemoveCanvas(*this); }

}  // namespace engine
