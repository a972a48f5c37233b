#pragma once
// PowerupBarView: draws the heads-up display's power-up bar from its PowerupTimer: the
// share of time left as the bar's fill and the boost's name over it.
#include "engine/core/Component.h"

class PowerupTimer;
namespace engine {
class Image;
class Text;
}  // namespace engine

class PowerupBarView : public engine::Component {
 public:
  // ---- scene settings ----
  PowerupTimer* timer = nullptr;
  engine::Image* fill = nullptr;
  engine::Text* name = nullptr;

  void Update() override;
};
