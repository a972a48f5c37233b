#include "world/Layer.h"

#include "engine/physics/PhysicsLayers.h"

void Layer::Initialize() {
  using engine::PhysicsLayers;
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
