#pragma once
// ScrollController: a horizontal strip of equally wide items, one per character, that
// shows one item centred in its view port. The strip glides to an item over one second
// (ScrollToItem) or jumps there (SnapToItem). The layout's side padding lets the first
// and the last item sit in the centre too. Subclasses fill the strip with items.
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class HorizontalLayoutGroup;
class RectTransform;
class SceneObject;
}  // namespace engine

class ScrollController : public engine::Component {
 public:
  static constexpr float ScrollTime = 1.0f;

  // ---- scene settings ----
  engine::RectTransform* viewPort = nullptr;
  engine::HorizontalLayoutGroup* content = nullptr;
  /// The first item, the template of the others.
  engine::SceneObject* contentItem = nullptr;

  /// Glides the strip to item `position` over one second, then runs `onComplete`.
  virtual void ScrollToItem(int position, std::function<void()> onComplete = nullptr);
  /// Puts item `position` in the centre at once.
  virtual void SnapToItem(int position);
  /// Does the strip hold one item per character.
  virtual bool IsPopulated() const;
  virtual void PopulateItems() {}
  virtual void UpdateItems() {}
  virtual void AddItem() {}

  /// The strip's horizontal position that centres item `position`.
  float TargetPosition(int position) const;
  /// The item whose centre is nearest the view port's centre now.
  int CenteredItem() const;
  bool IsScrolling() const { return scrollTween.IsActive(); }
  engine::RectTransform* ContentRectTransform() const { return contentRectTransform; }

  void Awake() override;
  void Start() override { PopulateItems(); }
  void OnEnable() override;

 protected:
  float ItemWidth() const;
  float ViewWidth() const;

  engine::RectTransform* contentRectTransform = nullptr;
  engine::TweenHandle scrollTween;
};
