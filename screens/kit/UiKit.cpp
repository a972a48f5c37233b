/*
 * Small builders from which the screens put together their interface. Element makes a bare child,
 * Placed gives it a position and size, and Label and Card add text or a coloured shape to an
 * object that already exists. The button, pill and coin bar builders combine these steps.
 * Components are added to the object passed in, while the named builders create a new child under
 * the parent and return a reference for further settings.
 */
#include "screens/kit/UiKit.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/LocalizedText.h"
#include "screens/kit/Theme.h"

namespace UiKit {

using engine::SceneObject;

SceneObject& Element(std::string_view name, SceneObject& parent) {
  SceneObject& o = SceneObject::Create(std::string(name), &parent);
  // The result is dropped: the call is there so that the object has its RectTransform from the
  // start.
  engine::RectTransform::Of(o);
  return o;
}

SceneObject& Placed(std::string_view name, SceneObject& parent, engine::Vector2 anchor, engine::Vector2 position,
                    engine::Vector2 size) {
  SceneObject& o = Element(name, parent);
  engine::RectTransform::Of(o).Place(anchor, position, size);
  return o;
}

engine::Animator& AnimatorOn(SceneObject& object, std::string_view controller) {
  auto& a = object.AddComponent<engine::Animator>();
  // Unscaled time keeps panels and buttons animating while the game's time is stopped.
  a.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  // Callers pass only the file name: "Panel.json" loads "animations/ui/Panel.json".
  a.SetController(engine::AnimatorControllers::Load("animations/ui/" + std::string(controller)));
  return a;
}

SceneObject& PanelRoot(std::string_view name, SceneObject& parent) {
  SceneObject& o = Element(name, parent);
  engine::RectTransform::Of(o).Stretch();
  o.AddComponent<engine::CanvasGroup>();
  AnimatorOn(o, "Panel.json");
  return o;
}

engine::Text& Label(SceneObject& object, std::string_view text, float size, const engine::Color& colour) {
  auto& t = object.AddComponent<engine::Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetColor(colour);
  return t;
}

engine::Text& OutlinedLabel(SceneObject& object, std::string_view text, float size) {
  engine::Text& t = Label(object, text, size, Theme::White);
  t.SetOutline(true, Theme::Ink, Theme::OutlineWidth);
  return t;
}

// The image sits on the object itself, so the builders here put text that lies over a card on a
// child element.
engine::Image& Card(SceneObject& object, const engine::Color& colour, float radius) {
  auto& image = object.AddComponent<engine::Image>();
  image.SetColor(colour);
  image.SetCornerRadius(radius);
  return image;
}

engine::Image& Box(std::string_view name, SceneObject& parent, engine::Vector2 anchor, engine::Vector2 position,
                   engine::Vector2 size, const engine::Color& colour, float radius) {
  return Card(Placed(name, parent, anchor, position, size), colour, radius);
}

engine::Text& PlacedLabel(std::string_view name, SceneObject& parent, engine::Vector2 anchor, engine::Vector2 position,
                          engine::Vector2 size, std::string_view text, float fontSize, const engine::Color& colour) {
  return Label(Placed(name, parent, anchor, position, size), text, fontSize, colour);
}

// The name goes into the tag unchanged, so it must not contain a quotation mark, which would end
// the attribute early.
std::string IconTag(std::string_view spriteName) { return "<sprite name=\"" + std::string(spriteName) + "\">"; }

// An icon is a text holding one sprite tag, so its size is a font size and it can be changed later
// with SetText.
engine::Text& Icon(SceneObject& object, std::string_view spriteName, float size) {
  return Label(object, IconTag(spriteName), size, Theme::White);
}

BetterButton& Button(std::string_view name, SceneObject& parent, engine::Vector2 anchor, engine::Vector2 position,
                     const engine::Color& colour, engine::Text*& label, engine::Vector2 size) {
  // Only the width decides: with a width of zero or less the height is replaced too, giving 360 x
  // 130.
  if (size.x <= 0.0f) size = {Theme::ButtonWidth, Theme::ButtonHeight};
  SceneObject& o = Placed(name, parent, anchor, position, size);
  AnimatorOn(o, "Button.json");  // before the button: its enable hook restores the look
  Card(o, colour, Theme::ButtonRadius);
  auto& button = o.AddComponent<BetterButton>();
  SceneObject& text = Element("Label", o);
  engine::RectTransform::Of(text).Stretch();
  // Handed back through the reference parameter with no words in it; the caller sets the text or
  // localizes it.
  label = &Label(text, "", Theme::ButtonTextSize, Theme::White);
  label->SetShadow(true, Theme::TextShadow, {0.0f, 4.0f});
  return button;
}

// Makes the look without a BetterButton, so a caller can add its own behaviour; PillButton adds
// the plain button.
SceneObject& PillFace(std::string_view name, SceneObject& parent, engine::Vector2 position, engine::Vector2 size,
                      const engine::Color& colour) {
  SceneObject& o = Placed(name, parent, {0.5f, 0.5f}, position, size);
  AnimatorOn(o, "Button.json");  // before the button: its enable hook restores the look
  // The radius follows the height: 130 high gives 58.5, a little less than the 65 of a full half
  // circle.
  Card(o, colour, size.y * Theme::PillRoundness);
  return o;
}

BetterButton& PillButton(std::string_view name, SceneObject& parent, engine::Vector2 position, engine::Vector2 size,
                         const engine::Color& colour, std::string_view term, float fontSize) {
  SceneObject& o = PillFace(name, parent, position, size, colour);
  auto& button = o.AddComponent<BetterButton>();
  SceneObject& text = Element("Label", o);
  engine::RectTransform::Of(text).Stretch();
  // Localize returns the text it was given, so the shadow lands on the same label.
  Localize(Label(text, "", fontSize, Theme::White), term).SetShadow(true, Theme::PillShadow, {0.0f, 4.0f});
  return button;
}

BetterButton& IconButton(std::string_view name, SceneObject& parent, engine::Vector2 anchor, engine::Vector2 position,
                         const engine::Color& colour, std::string_view spriteName, float size) {
  if (size <= 0.0f) size = Theme::RoundButtonSize;
  SceneObject& o = Placed(name, parent, anchor, position, {size, size});
  // Comes before the BetterButton is added, the same order as in Button and PillFace.
  AnimatorOn(o, "Button.json");
  // Half the size makes the face a circle, and the glyph gets the same number as its font size:
  // 110 gives 55 for both.
  Card(o, colour, size * 0.5f);
  auto& button = o.AddComponent<BetterButton>();
  SceneObject& glyph = Element("Icon", o);
  engine::RectTransform::Of(glyph).Stretch();
  Icon(glyph, spriteName, size * 0.5f).SetShadow(true, Theme::TextShadow, {0.0f, 3.0f});
  return button;
}

// Each call adds another LocalizedText, so call it once for a text.
engine::Text& Localize(engine::Text& text, std::string_view term, std::string_view prefix) {
  auto& localized = text.GetSceneObject().AddComponent<LocalizedText>();
  localized.term = std::string(term);
  localized.prefix = std::string(prefix);
  // Must follow the two assignments, as the refresh works from the term and prefix just set.
  localized.Refresh();
  return text;
}

// Returns the counter's object, not the bar, so the caller can reach the number it has to update.
SceneObject& CoinBar(std::string_view name, std::string_view counterName, SceneObject& parent) {
  SceneObject& bar = Placed(name, parent, {1.0f, 1.0f}, {-210.0f, -100.0f}, {340.0f, 110.0f});
  // A radius of 55 is half the bar's height of 110, which rounds its ends fully.
  Card(bar, engine::Color(0.16f, 0.14f, 0.24f, 0.6f), 55.0f);
  SceneObject& coinIcon = Placed("CoinIcon", bar, {0.0f, 0.5f}, {60.0f, 0.0f}, {80.0f, 80.0f});
  OutlinedLabel(coinIcon, IconTag("Coin"), Theme::CounterSize);
  SceneObject& coins = Placed(counterName, bar, {0.0f, 0.5f}, {205.0f, 0.0f}, {200.0f, 90.0f});
  OutlinedLabel(coins, "0", Theme::CounterSize);
  return coins;
}

}  // namespace UiKit
