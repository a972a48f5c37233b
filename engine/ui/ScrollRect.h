#pragma once
// ScrollRect: a scroll view. Dragging anywhere on it (or on a button inside it, which
// hands the drag up) moves its content, kept within the view: the content never leaves
// a gap at either end. On release the content glides on with the drag's speed and
// slows down (real time, so it also glides while the game is paused). The view's
// object normally carries a RectMask so the content is clipped to it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  /// Fraction of the speed kept after one second of gliding.
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
  bool IsDragging() const { return dragging_; }
  Vector2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vector2(0.0f); }

  /// 0 with the content's left edge at the view's left, 1 with its right edge at the
  /// view's right (0 when the content is not wider than the view).
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float t);
  /// Called with the content's new anchored position whenever it moves.
  void SetOnValueChanged(std::function<void(Vector2)> callback) { onValueChanged_ = std::move(callback); }

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  /// Moves the content by `delta` canvas units, limited to the view; returns the move made.
  Vector2 MoveContent(Vector2 delta);

  Handle<RectTransform> content_;
  bool horizontal_ = true;
  bool vertical_ = false;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  bool dragging_ = false;
  Vector2 velocity_{0.0f};
  std::function<void(Vector2)> onValueChanged_;
};

}  // namespace engine
