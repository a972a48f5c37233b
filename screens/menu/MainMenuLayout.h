#pragma once
// The main menu's layout: the coin counter, the car strip with its arrows, the details
// card (name, stars, boosts, pieces, the garage/puzzle toggle) and Play.
namespace engine {
class SceneObject;
}

/// Builds the main menu panel (inactive) under the interface root `ui`.
void BuildMainMenu(engine::SceneObject& ui);
