/*
 * Joins UiSystem's layout groups while enabled. Apply runs a cursor across the active children in
 * child order, rewriting their anchors and positions but not their sizes, then may set the group's
 * own width from where the cursor ends.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void HorizontalLayoutGroup::Awake() { RectTransform::Of(GetSceneObject()); }
void HorizontalLayoutGroup::OnEnable() { Engine::Current().GetService<UiSystem>().AddLayoutGroup(*this); }
void HorizontalLayoutGroup::OnDisable() { Engine::Current().GetService<UiSystem>().RemoveLayoutGroup(*this); }

void HorizontalLayoutGroup::Apply() {
  SceneObject& self = GetSceneObject();
  RectTransform& own = RectTransform::Of(self);
  float x = padding_.left;
  int placed = 0;
  const float height = own.Size().y;
  for (std::size_t i = 0; i < self.ChildCount(); ++i) {
    SceneObject& child = self.Child(i);
    if (!child.ActiveSelf()) continue;
    RectTransform& rt = RectTransform::Of(child);
    const Vector2 size = rt.SizeDelta();
    const Vector2 pivot = rt.Pivot();
    // Spacing goes before each child but the first, so none trails the last.
    if (placed++ > 0) x += spacing_;
    float top = padding_.top;  // distance from the group's top edge to the child's top
    const float inner = height - padding_.top - padding_.bottom;
    if (alignment_ == VerticalAlignment::Middle) top = padding_.top + (inner - size.y) * 0.5f;
    else if (alignment_ == VerticalAlignment::Bottom) top = padding_.top + inner - size.y;
    // With both anchors on the parent's top-left corner, SizeDelta is the child's full size.
    rt.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    // Y points up, hence the minus signs: a 100 by 40 child with a centred pivot, x 10 and top 5,
    // gets (60, -25).
    rt.SetAnchoredPosition({x + size.x * pivot.x, -top - size.y * (1.0f - pivot.y)});
    x += size.x;
  }
  if (fitContentWidth_) {
    const float width = x + padding_.right;
    const Vector2 sd = own.SizeDelta();
    const float anchorSpan = own.AnchorMax().x - own.AnchorMin().x;
    // Under stretched anchors sizeDelta is added to the parent's share, so it would not be the
    // width.
    if (anchorSpan == 0.0f) own.SetSizeDelta({width, sd.y});
  }
}

}  // namespace engine
