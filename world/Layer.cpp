#include "world/Layer.h"

#include "engine/physics/PhysicsLayers.h"
#include "foundation/AssetFolder.h"

void Layer::Initialize() {
  using engine::PhysicsLayers;
  // The numbers come from the physics settings; a missing file leaves the current
  // settings (and logs why), so look-ups still resolve what is named.
  PhysicsLayers::LoadFile(AssetFolder("physics/layers.json"));
  Default = PhysicsLayers::NameToLayer("Default");
  IgnoreRaycast = PhysicsLayers::NameToLayer("Ignore Raycast");
  UI = PhysicsLayers::NameToLayer("UI");
  Player = PhysicsLayers::NameToLayer("Player");
  Enemy = PhysicsLayers::NameToLayer("Enemy");
  Pickup = PhysicsLayers::NameToLayer("Pickup");
  Clouds = PhysicsLayers::NameToLayer("Clouds");
  PlayerIgnoreEnemy = PhysicsLayers::NameToLayer("PlayerIgnoreEnemy");
  EnemyIgnorePlayer = PhysicsLayers::NameToLayer("EnemyIgnorePlayer");
}
