#pragma once
// LevelUpBurst: the burst of stars over the car strip when a car is unlocked or levels
// up. Each time its object is switched on, its children fly out from the centre and
// fade, on real time.
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}

class LevelUpBurst : public engine::Component {
 public:
  static constexpr float Duration = 0.8f;
  static constexpr float Reach = 380.0f;

  engine::CanvasGroup* group = nullptr;

  void OnEnable() override { elapsed = 0.0f; }
  void Update() override;

 private:
  float elapsed = 0.0f;
};
