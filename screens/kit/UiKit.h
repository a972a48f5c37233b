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
/// A rounded rectangle placed like `Placed` (radius 0: square corners).
engine::Image& Box(std::string_view name, engine::SceneObject& parent, engine::Vector2 anchor,
                   engine::Vector2 position, engine::Vector2 size, const engine::Color& colour, float radius = 0.0f);
/// A text placed like `Placed`.
engine::Text& PlacedLabel(std::string_view name, engine::SceneObject& parent, engine::Vector2 anchor,
                          engine::Vector2 position, engine::Vector2 size, std::string_view text, float fontSize,
                          const engine::Color& colour);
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
/// The face of a pill button centred at `position`: the button animator and a card with
/// corners of `Theme::PillRoundness` times its height. Add the button component next.
engine::SceneObject& PillFace(std::string_view name, engine::SceneObject& parent, engine::Vector2 position,
                              engine::Vector2 size, const engine::Color& colour);
/// A pill button showing the text of `term` in white (again at every language switch).
BetterButton& PillButton(std::string_view name, engine::SceneObject& parent, engine::Vector2 position,
                         engine::Vector2 size, const engine::Color& colour, std::string_view term, float fontSize);
/// A round button showing one registry icon.
BetterButton& IconButton(std::string_view name, engine::SceneObject& parent, engine::Vector2 anchor,
                         engine::Vector2 position, const engine::Color& colour, std::string_view spriteName,
                         float size = 0.0f);
/// The coin counter of a screen's top bar, in its top-right corner: a dark pill named
/// `name` with the coin icon and the number on the element `counterName`, which comes
/// back (add the ObserverText that keeps it up to date).
engine::SceneObject& CoinBar(std::string_view name, std::string_view counterName, engine::SceneObject& parent);

}  // namespace UiKit
