#pragma once
// Graphic: something the interface draws in its RectTransform's rectangle, with a
// colour. Exposes the float channels "alpha" and "color.r|g|b|a" to animation clips.
// A graphic with raycastTarget set is hit by the pointer inside its rectangle.
// Subclasses that override Awake or OnDestroy call the base (it registers the graphic
// with its RectTransform).
#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiDrawList;

class Graphic : public Component, public AnimatedProperties {
 public:
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  /// Fades the colour's alpha to `endAlpha` (target: this graphic; linked to its object).
  TweenHandle DoFade(float endAlpha, float duration);
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  /// Appends this graphic's triangles for `rect` (canvas units), its colour's alpha
  /// multiplied by `alpha` (the fades of the groups above it). `scale` is the element's
  /// own and its ancestors' scales: `rect` is its own size times `scale`, so what is laid
  /// out in the element's own size (a text) keeps that layout while it is scaled.
  virtual void Populate(UiDrawList& list, const UiRect& rect, Vector2 scale, float alpha) = 0;

  bool SetAnimatedFloat(std::string_view property, float value) override;

  void Awake() override;
  void OnDestroy() override;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
