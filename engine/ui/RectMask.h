#pragma once
// RectMask: clips everything below its object to its rectangle (drawing and hits); the
// viewport of a scroll view carries one.
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
