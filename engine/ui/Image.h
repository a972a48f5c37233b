#pragma once
// Image: a sprite or a plain colour filling its rectangle, optionally with rounded
// corners, partly filled (horizontally or radially, for timers and progress bars), and
// drawn in grey-scale (the look of locked items).
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class FillMethod { None, Horizontal, Radial360 };

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  /// Corner radius in canvas units (0: square corners).
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  /// 0..1 of the image shown.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  /// Horizontal: fill from the right edge instead of the left. Radial: counter-clockwise.
  bool FillReversed() const { return fillReversed_; }
  void SetFillReversed(bool reversed) { fillReversed_ = reversed; }
  /// The grey-scale material.
  bool Greyscale() const { return greyscale_; }
  void SetGreyscale(bool grey) { greyscale_ = grey; }

  void Populate(UiDrawList& list, const UiRect& rect, Vector2 scale, float alpha) override;
  bool SetAnimatedFloat(std::string_view property, float value) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  float cornerRadius_ = 0.0f;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1.0f;
  bool fillReversed_ = false;
  bool greyscale_ = false;
};

}  // namespace engine
