#pragma once
// SelfRaycaster: makes its object a pointer target wherever the pointer is, ranked in
// draw order like any graphic (a full-screen touch catcher without drawing anything).
#include "engine/core/Component.h"

namespace engine {

class SelfRaycaster : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
