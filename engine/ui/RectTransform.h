#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle. Sits next to the
// object's Transform on every object under a canvas. The anchors (fractions of the
// parent's rectangle) give a reference box; the pivot (a fraction of the element's own
// size) is placed at the box's pivot point plus the anchored position; the size is the
// box's size plus `sizeDelta`. The Transform's local position adds to the anchored
// position and its local scale scales the element around its pivot, so animation
// clips written against the Transform move and pop UI elements too.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/UiRect.h"

namespace engine {

class SceneObject;
class Graphic;
class CanvasGroup;

class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  /// Sets both anchors.
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

  /// Fills the parent: anchors 0..1, no offsets.
  void Stretch();
  /// A fixed-size element anchored at one point of the parent (anchor = pivot = `point`).
  void Place(Vector2 point, Vector2 position, Vector2 size);

  /// The element's rectangle on its canvas (scales of its ancestors and its own applied).
  UiRect Rect() const;
  /// The element's own size before scaling.
  Vector2 Size() const;

  /// The RectTransform of `object`, added when it has none.
  static RectTransform& Of(SceneObject& object);

  // ---- tweens (target: this component; linked to its object) ----
  TweenHandle DoAnchorPos(Vector2 endValue, float duration);
  TweenHandle DoSizeDelta(Vector2 endValue, float duration);

  /// Computes a child's canvas rectangle from the parent's rectangle and accumulated
  /// scale; `scale` is updated to the child's accumulated scale.
  UiRect Resolve(const UiRect& parent, Vector2& scale) const;

  // ---- the element's other interface parts, noted here by themselves as they wake, so
  // laying out a frame does not search every object's components ----
  Graphic* ElementGraphic() const { return graphic_; }
  CanvasGroup* ElementGroup() const { return group_; }
  bool HasMask() const { return mask_ && mask_->Enabled(); }
  bool HasSelfRaycaster() const { return raycaster_ && raycaster_->Enabled(); }
  /// Registration by the parts themselves (first graphic wins).
  void NoteGraphic(Graphic* graphic, bool present);
  void NoteGroup(CanvasGroup* group, bool present);
  void NoteMask(const Component* mask, bool present) { Note(mask_, mask, present); }
  void NoteSelfRaycaster(const Component* raycaster, bool present) { Note(raycaster_, raycaster, present); }

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Graphic* graphic_ = nullptr;
  CanvasGroup* group_ = nullptr;
  const Component* mask_ = nullptr;
  const Component* raycaster_ = nullptr;
  static void Note(const Component*& slot, const Component* part, bool present) {
    if (present && !slot) slot = part;
    else if (!present && slot == part) slot = nullptr;
  }
};

}  // namespace engine
