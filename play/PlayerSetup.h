#pragma once
// PlayerSetup: assembles the player's car in the run world (its collider, effect
// templates and the swipe manager) and plugs the cars into the session's hooks.
namespace engine {
class SceneObject;
}
class Player;

/// Builds the player's car, inactive and its own template, under `root`, plus the swipe
/// manager; call while `root` is inactive, before the session registers.
Player& BuildPlayerCar(engine::SceneObject& root);
/// Lets the session give cars their models and tell the player's car about enemies.
void InstallPlayerHooks();
