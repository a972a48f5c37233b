#pragma once
// AspectRatioAnimator: poses its object for the screen's shape: a 9:16 screen (or
// narrower) gets the first frame of its clip, a 3:4 screen (or wider) the last, in
// between a point in proportion. Re-poses only when the shape changes.
#include "engine/core/Component.h"

namespace engine {
class AnimationClip;
}

class AspectRatioAnimator : public engine::Component {
 public:
  const engine::AnimationClip* clip = nullptr;
  float startAspectRatio = 0.5625f;
  float endAspectRatio = 0.75f;

  float CurrentAspectRatio() const { return currentAspectRatio; }
  /// An authoring aid: removes a stray Animator from the object.
  void RemoveTemporaryAnimation();

  void Awake() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
  float currentAspectRatio = 0.0f;
};
