/*
 * Turns anchors, pivot, anchored position and size delta into rectangles with y up. Rect climbs
 * through the parents to a Canvas, or falls back to the reference size, and Resolve does the
 * arithmetic at each level. Size climbs in a similar way but leaves out scale and position. Both
 * work from the current values on each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Stretch() {
  anchorMin_ = {0.0f, 0.0f};
  anchorMax_ = {1.0f, 1.0f};
  anchoredPosition_ = {0.0f, 0.0f};
  sizeDelta_ = {0.0f, 0.0f};
}

void RectTransform::Place(Vector2 point, Vector2 position, Vector2 size) {
  // Sharing one point for anchors and pivot makes position an inset: point (1, 1) with position
  // (-10, -10) sits 10 units inside the parent's top-right corner.
  anchorMin_ = anchorMax_ = pivot_ = point;
  anchoredPosition_ = position;
  sizeDelta_ = size;
}

// `scale` enters as the product of the ancestors' scales and leaves with this element's own
// included, ready for its children. For a 200 by 100 parent at the origin, centred anchors and
// pivot, size delta (100, 40), position (10, 0) and own scale 2, the result is x 10, y 10, 200 by
// 80.
UiRect RectTransform::Resolve(const UiRect& parent, Vector2& scale) const {
  const Vector3 local = GetTransform().LocalPosition();
  const Vector3 own = GetTransform().LocalScale();
  const float ax0 = parent.x + parent.width * anchorMin_.x, ax1 = parent.x + parent.width * anchorMax_.x;
  const float ay0 = parent.y + parent.height * anchorMin_.y, ay1 = parent.y + parent.height * anchorMax_.y;
  // The parent's rectangle is already scaled, so only the size delta still needs the ancestors'
  // scale.
  const float width = (ax1 - ax0) + sizeDelta_.x * scale.x;
  const float height = (ay1 - ay0) + sizeDelta_.y * scale.y;
  const float px = ax0 + (ax1 - ax0) * pivot_.x + (anchoredPosition_.x + local.x) * scale.x;
  const float py = ay0 + (ay1 - ay0) * pivot_.y + (anchoredPosition_.y + local.y) * scale.y;
  scale = {scale.x * own.x, scale.y * own.y};
  const float w = width * own.x, h = height * own.y;
  // Own scale grows the rectangle about its pivot, which stays at (px, py).
  return {px - w * pivot_.x, py - h * pivot_.y, w, h};
}

UiRect RectTransform::Rect() const {
  const SceneObject& self = GetSceneObject();
  // A canvas supplies its own rectangle, which ends the climb.
  if (const Canvas* canvas = self.GetComponent<Canvas>()) return canvas->CanvasRect();
  const SceneObject* parent = self.Parent();
  if (!parent) {
    Vector2 scale{1.0f};
    return Resolve(UiRect{0.0f, 0.0f, Canvas::ReferenceWidth, Canvas::ReferenceHeight}, scale);
  }
  // Accumulated scale of the parents: walk up once for the rectangle, once for the scale.
  Vector2 scale{1.0f};
  // Stops below the canvas, so the canvas object's own scale is not counted.
  for (const SceneObject* o = parent; o && !o->GetComponent<Canvas>(); o = o->Parent()) {
    const Vector3 s = o->GetTransform().LocalScale();
    scale = {scale.x * s.x, scale.y * s.y};
  }
  UiRect parentRect{0.0f, 0.0f, Canvas::ReferenceWidth, Canvas::ReferenceHeight};
  if (const RectTransform* p = parent->GetComponent<RectTransform>()) parentRect = p->Rect();
  return Resolve(parentRect, scale);
}

Vector2 RectTransform::Size() const {
  const SceneObject* parent = GetSceneObject().Parent();
  Vector2 parentSize{Canvas::ReferenceWidth, Canvas::ReferenceHeight};
  if (parent)
    if (const RectTransform* p = parent->GetComponent<RectTransform>()) parentSize = p->Size();
  if (GetSceneObject().GetComponent<Canvas>()) return {Canvas::ReferenceWidth, Canvas::ReferenceHeight};
  return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void RectTransform::NoteGraphic(Graphic* graphic, bool present) {
  // The first graphic keeps the slot, and only its own removal clears it.
  if (present && !graphic_) graphic_ = graphic;
  else if (!present && graphic_ == graphic) graphic_ = nullptr;
}

void RectTransform::NoteGroup(CanvasGroup* group, bool present) {
  if (present && !group_) group_ = group;
  else if (!present && group_ == group) group_ = nullptr;
}

RectTransform& RectTransform::Of(SceneObject& object) {
  if (RectTransform* r = object.GetComponent<RectTransform>()) return *r;
  // Callers can rely on getting a RectTransform, but asking may change the object.
  return object.AddComponent<RectTransform>();
}

TweenHandle RectTransform::DoAnchorPos(Vector2 endValue, float duration) {
  RectTransform* self = this;
  return Tweens::To([self] { return self->anchoredPosition_; }, [self](Vector2 v) { self->anchoredPosition_ = v; },
                    endValue, duration)
      .SetTarget(this)
      .SetLink(GetSceneObject());
}

TweenHandle RectTransform::DoSizeDelta(Vector2 endValue, float duration) {
  RectTransform* self = this;
  return Tweens::To([self] { return self->sizeDelta_; }, [self](Vector2 v) { self->sizeDelta_ = v; }, endValue,
                    duration)
      .SetTarget(this)
      .SetLink(GetSceneObject());
}

}  // namespace engine
