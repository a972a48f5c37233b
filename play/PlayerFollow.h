#pragma once
// PlayerFollow: keeps an object level with the player's car along the board (same local
// z; x and y stay). The cameras' and the cloud wall's anchors ride on it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Player;

class PlayerFollow : public engine::Component {
 public:
  /// Takes the player's car when created.
  void Awake() override;
  /// Local z follows the car's local z.
  void Update() override;

 private:
  engine::Handle<Player> player;
};
