#pragma once
// UiKit: the element helpers every screen's layout is built with, so each layout file
// says what is where and the look comes from the Theme. Each helper creates one scene
// object under `parent` with a RectTransform and the components of its kind.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {
class Animator;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class BetterButton;

namespace UiKit {

/// An empty element.
engine::SceneObject& Element(std::string_view name, engine::SceneObject& parent);
/// An element placed at `position` from the `anchor` point of its parent, `size` big.
engine::SceneObject& Placed(std::string_view name, engine::SceneObject& parent, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size);
/// An animator on `object` with the interface controller `controller` (under
/// animations/ui/), running on real time so screens animate while the game is paused.
engine::Animator& AnimatorOn(engine::SceneObject& object, std::string_view controller);
/// A full-screen panel root: canvas group and the panel animator. Add the panel next.
engine::SceneObject& PanelRoot(std::string_view name, engine::SceneObject& parent);
/// A text on `object` (centred, one size, one colour).
engine::Text& Label(engine::SceneObject& object, std::string_view text, float size, const engine::Color& colour);
/// White text with the outline that keeps it readable over the 3-D view.
engine::Text& OutlinedLabel(engine::SceneObject& object, std::string_view text, float size);
/// A rounded rectangle of one colour on `object`.
engine::Image& Card(engine::SceneObject& object, const engine::Color& colour, float radius);
/// An icon of the sprite registry (a Font Awesome glyph or a sprite) drawn as text.
engine::Text& Icon(engine::SceneObject& object, std::string_view spriteName, float size);
/// The text that shows the registry icon `spriteName` inline.
std::string IconTag(std::string_view spriteName);
/// Shows `prefix` and the text of `term` on `text`, again in the new language at every
/// language switch.
engine::Text& Localize(engine::Text& text, std::string_view term, std::string_view prefix = {});

/// A rounded button with a label; the label comes back through `label`.
BetterButton& Button(std::string_view name, engine::SceneObject& parent, engine::Vector2 anchor,
                     engine::Vector2 position, const engine::Color& colour, engine::Text*& label,
                     engine::Vector2 size = {0.0f, 0.0f});
/// A round button showing one registry icon.
BetterButton& IconButton(std::string_view name, engine::SceneObject& parent, engine::Vector2 anchor,
                         engine::Vector2 position, const engine::Color& colour, std::string_view spriteName,
                         float size = 0.0f);

}  // namespace UiKit
