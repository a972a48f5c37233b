/*
 * Keeps a content element within the view while the pointer drags it and after release. Drag
 * events and the normalized-position setter both go through MoveContent, which limits each move
 * and returns what was really made. OnDrag turns those returned moves into a speed; once the drag
 * ends, Update spends that speed frame by frame through the same MoveContent. `dragging_` and
 * `velocity_` are the shared state that keeps drag and glide apart.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::Awake() { RectTransform::Of(GetSceneObject()); }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2(0.0f);
}

// Works in canvas units on the rectangles as they are now. Without content it returns a zero move,
// which Update takes as having met an end.
Vector2 ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* content = content_.Get();
  if (!content) return Vector2(0.0f);
  if (!horizontal_) delta.x = 0.0f;
  if (!vertical_) delta.y = 0.0f;
  const UiRect view = RectTransform::Of(GetSceneObject()).Rect();
  const UiRect c = content->Rect();
  auto limit = [](float d, float lo, float hi, float viewLo, float viewHi) {
    // For a view 0 to 100 and content 0 to 300, a wish of -250 would put the right edge at 50, so
    // it becomes 100 - 300 = -200.
    if (hi - lo <= viewHi - viewLo) return viewLo - lo;  // smaller than the view: rests at its start
    if (lo + d > viewLo) d = viewLo - lo;
    if (hi + d < viewHi) d = viewHi - hi;
    return d;
  };
  // Only a scrolling axis is limited. On a locked one the limit could itself return a move and
  // shift the content.
  if (horizontal_) delta.x = limit(delta.x, c.x, c.XMax(), view.x, view.XMax());
  if (vertical_) {
    // vertical content rests at its top
    if (c.height <= view.height) delta.y = view.YMax() - c.YMax();
    else {
      if (c.y + delta.y > view.y) delta.y = view.y - c.y;
      if (c.YMax() + delta.y < view.YMax()) delta.y = view.YMax() - c.YMax();
    }
  }
  const Vector2 size = content->Size();
  // Canvas units per unit of the content's own size: 600 drawn for a size of 300 gives 2, so a
  // move of 10 changes the anchored position by 5. A zero size falls back to 1.
  const float kx = size.x != 0.0f ? c.width / size.x : 1.0f;
  const float ky = size.y != 0.0f ? c.height / size.y : 1.0f;
  if (delta != Vector2(0.0f)) {
    content->SetAnchoredPosition(content->AnchoredPosition() + Vector2(delta.x / kx, delta.y / ky));
    if (onValueChanged_) onValueChanged_(content->AnchoredPosition());
  }
  return delta;
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity_ = Vector2(0.0f);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_) return;
  const Vector2 moved = MoveContent(eventData.canvasDelta);
  const float dt = Time::UnscaledDeltaTime();
  // Blends half of the old speed with half of the new, so one jerky frame does not decide the
  // glide: from rest, 10 units in 0.02 s is 500 per second and gives 250. Using the move made, not
  // the one asked for, lets the speed fade while pushing against an end.
  if (dt > 0.0f) velocity_ = glm::mix(velocity_, moved / dt, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia_) velocity_ = Vector2(0.0f);
}

void ScrollRect::Update() {
  if (dragging_ || velocity_ == Vector2(0.0f)) return;
  const float dt = Time::UnscaledDeltaTime();
  const Vector2 wanted = velocity_ * dt;
  const Vector2 moved = MoveContent(wanted);
  // A move cut short means the limit was reached, so that axis stops while the other may glide on.
  if (std::abs(moved.x - wanted.x) > 1e-3f) velocity_.x = 0.0f;  // met an end
  if (std::abs(moved.y - wanted.y) > 1e-3f) velocity_.y = 0.0f;
  // The power makes slowing independent of frame rate: two steps of half a second multiply to the
  // same factor as one of a second.
  velocity_ *= std::pow(decelerationRate_, dt);
  // Decay alone would only creep towards zero; the cut-off lets the early return above take
  // effect.
  if (glm::length(velocity_) < 1.0f) velocity_ = Vector2(0.0f);
}

float ScrollRect::HorizontalNormalizedPosition() const {
  RectTransform* content = content_.Get();
  if (!content) return 0.0f;
  const UiRect view = RectTransform::Of(GetSceneObject()).Rect();
  const UiRect c = content->Rect();
  if (c.width <= view.width) return 0.0f;
  return std::clamp((view.x - c.x) / (c.width - view.width), 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
  RectTransform* content = content_.Get();
  if (!content) return;
  const UiRect view = RectTransform::Of(GetSceneObject()).Rect();
  const UiRect c = content->Rect();
  // With a view of 100 at 0 and content 300 wide, 0.5 puts the content's left edge at -100.
  // Narrower content has no range and stays at the view's left.
  const float targetX = view.x - std::clamp(t, 0.0f, 1.0f) * std::max(0.0f, c.width - view.width);
  MoveContent({targetX - c.x, 0.0f});
}

}  // namespace engine
