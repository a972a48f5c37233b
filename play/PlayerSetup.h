#pragma once
// PlayerSetup: the play folder's one registration place, which the scene assembly calls
// in this order: the enemy car templates, the player's car (its collider, effect
// templates and the swipe manager), its connection to the session's events, and the
// power-up objects.
namespace engine {
class SceneObject;
}
class Game;
class Player;

/// Registers the enemy car templates with their behaviour; call before the session's
/// content is assigned, so the session takes these rather than bare cars.
void RegisterPlayTemplates();
/// Builds the player's car, inactive and its own template, under `root`, plus the swipe
/// manager; call while `root` is inactive, before the session registers.
Player& BuildPlayerCar(engine::SceneObject& root);
/// The player's car hears of every enemy car that joins or leaves `game` (and the report
/// counts the cars spawned by kind). Call once per session, after it is created.
void ConnectPlayerToSession(Game& game);
/// Creates the power-up objects (one per active boost) under `holder`.
void BuildPowerups(engine::SceneObject& holder);
