#pragma once
// PlayerSetup: assembles the player's car in the run world (its collider, effect
// templates and the swipe manager) and connects the player's car to the session's events.
namespace engine {
class SceneObject;
}
class Game;
class Player;

/// Builds the player's car, inactive and its own template, under `root`, plus the swipe
/// manager; call while `root` is inactive, before the session registers.
Player& BuildPlayerCar(engine::SceneObject& root);
/// The player's car hears of every enemy car that joins or leaves `game` (and the report
/// counts the cars spawned by kind). Call once per session, after it is created.
void ConnectPlayerToSession(Game& game);
