#pragma once
// PowerUpPanel: the boost information screen, opened from the main menu: the selected
// car's active boost (slot 01) and passive boost (slot 02), each with its icon, name,
// value at the car's level and description, in the current language.
#include "screens/framework/Panel.h"

class BetterButton;
namespace engine {
class Text;
}

class PowerUpPanel : public Panel {
 public:
  // ---- scene settings ----
  engine::Text* powerUp01Icon = nullptr;
  engine::Text* powerUp02Icon = nullptr;
  engine::Text* powerUp01Name = nullptr;
  engine::Text* powerUp02Name = nullptr;
  engine::Text* powerUp01Bonus = nullptr;
  engine::Text* powerUp02Bonus = nullptr;
  engine::Text* powerUp01Info = nullptr;
  engine::Text* powerUp02Info = nullptr;
  BetterButton* closeButton = nullptr;

  PowerUpPanel() { HideWithAnimation = true; }

  void Start() override;
  void OnShow() override;
};
