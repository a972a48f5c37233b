#pragma once
// The pieces both settings pages are built from: localized labels, rows on a card and
// on/off switches bound to the settings controller's switches.
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace SettingsRows {

/// A text that shows `term` (again in the new language when the player switches).
engine::Text& Term(const char* name, engine::SceneObject& parent, engine::Vector2 anchor, engine::Vector2 position,
                   engine::Vector2 size, const char* term, float fontSize, const engine::Color& colour);
/// A shaded row across `card`, `y` below its top, with its label on the left.
engine::SceneObject& Row(const char* name, engine::SceneObject& card, float y, float height, const char* term,
                         float labelWidth = 480.0f);
/// A switch row: the label on the left, an on/off pill on the right bound to `target`
/// ("SettingsController.MusicEnabled", ...).
engine::SceneObject& SwitchRow(const char* name, engine::SceneObject& card, float y, const char* term,
                               const char* target, float height = 150.0f);

}  // namespace SettingsRows
