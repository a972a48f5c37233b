#pragma once
// Canvas: the root of a user interface. Everything below it is laid out in canvas units
// of a 1080x1920 portrait reference and drawn over the 3-D view, scaled to the screen
// and letterboxed like the window (the canvas keeps its 9:16 shape, centred). Canvases
// draw in ascending sorting order, then in creation order; within a canvas, children
// draw after (over) their parent and later siblings over earlier ones.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

/// The interface camera: maps canvas points to screen pixels and back. Screen pixels
/// are those of engine::Input (the game area, y down).
class UiCamera {
 public:
  explicit UiCamera(const Canvas& canvas) : canvas_(canvas) {}
  /// The screen pixel of a canvas point (z is kept).
  Vector3 WorldToScreenPoint(const Vector3& canvasPoint) const;
  /// The canvas point under a screen pixel (z is kept).
  Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

 private:
  const Canvas& canvas_;
};

class Canvas : public Component {
 public:
  static constexpr float ReferenceWidth = 1080.0f;
  static constexpr float ReferenceHeight = 1920.0f;

  Canvas() : camera_(*this) {}

  /// The canvas itself in canvas units.
  UiRect CanvasRect() const { return {0.0f, 0.0f, ReferenceWidth, ReferenceHeight}; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  /// Screen pixels per canvas unit for the current screen size.
  float ScaleFactor() const;
  /// Where the canvas's bottom-left corner lands on the screen (pixels, y down from the top).
  Vector2 ScreenOffset() const;
  Vector2 ScreenToCanvas(Vector2 screen) const;
  Vector2 CanvasToScreen(Vector2 canvasPoint) const;
  const UiCamera& Camera() const { return camera_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  UiCamera camera_;
  int sortingOrder_ = 0;
};

}  // namespace engine
