#pragma once
// FixRotation: keeps an object upright in world space whatever its parent does (the
// power-up attachment over a turning car). Runs after the frame's animation.
#include "engine/core/Component.h"

class FixRotation : public engine::Component {
 public:
  /// Sets the world rotation to the identity.
  void LateUpdate() override;
};
