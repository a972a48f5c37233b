#pragma once
// The main scene's progression objects: one object carrying the player, character and
// gacha managers, and the parent of the power-up objects the characters' active boosts
// fire.
namespace engine {
class SceneObject;
}

/// Creates the managers under `parent` (a scene root when null), gives every active
/// boost its power pellet and connects the garage to the session. The progression
/// folder's one registration place: call after the run world is built, before the
/// first frame.
engine::SceneObject& BuildProgressionObjects(engine::SceneObject* parent = nullptr);
