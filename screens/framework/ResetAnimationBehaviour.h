#pragma once
// ResetAnimationBehaviour: puts its object back into the first pose of `resetClip`
// whenever the object is switched off, so it comes back looking fresh.
#include "engine/core/Component.h"

namespace engine {
class AnimationClip;
}

class ResetAnimationBehaviour : public engine::Component {
 public:
  const engine::AnimationClip* resetClip = nullptr;
  void OnDisable() override;
};
