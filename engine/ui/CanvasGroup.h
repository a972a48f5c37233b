#pragma once
// CanvasGroup: fades a whole branch of the interface ("alpha" channel for animation
// clips) and can make it ignore the pointer.
#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectMask.h"  // the other branch-wide switch, kept reachable from here

namespace engine {

class CanvasGroup : public Component, public AnimatedProperties {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  /// Fades the group to `endAlpha` (target: this group; linked to its object).
  TweenHandle DoFade(float endAlpha, float duration);
  /// false: nothing in the branch is hit by the pointer.
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool SetAnimatedFloat(std::string_view property, float value) override {
    if (property != "alpha") return false;
    alpha_ = value;
    return true;
  }
  void Awake() override;
  void OnDestroy() override;

 private:
  float alpha_ = 1.0f;
  bool blocksRaycasts_ = true;
};

}  // namespace engine
