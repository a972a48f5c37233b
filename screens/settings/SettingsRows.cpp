/*
 * Builds the shared pieces of the settings pages, each on top of the one before: SwitchRow starts
 * from a Row, and a Row gets its label from Term. Sizes inside a row follow from its height, so
 * pages can use rows of different heights.
 */
#include "screens/settings/SettingsRows.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/framework/ObservableToggleButton.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

namespace SettingsRows {

engine::Text& Term(const char* name, SceneObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const char* term, float fontSize, const Color& colour) {
  // The label is made empty and gets its words from Localize, which ties it to the term.
  return UiKit::Localize(UiKit::PlacedLabel(name, parent, anchor, position, size, "", fontSize, colour), term);
}

SceneObject& Row(const char* name, SceneObject& card, float y, float height, const char* term, float labelWidth) {
  // 860 wide on a card of 960 leaves 50 on either side.
  engine::Image& row = UiKit::Box(name, card, {0.5f, 1.0f}, {0.0f, y}, {860.0f, height}, Theme::RowShade, 40.0f);
  SceneObject& r = row.GetSceneObject();
  Term("Label", r, {0.0f, 0.5f}, {50.0f, 0.0f}, {labelWidth, height * 0.8f}, term, 56.0f, Theme::Ink)
      .SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  return r;
}

SceneObject& SwitchRow(const char* name, SceneObject& card, float y, const char* term, const char* target,
                       float height) {
  SceneObject& r = Row(name, card, y, height, term);
  // Two thirds of the row: a row of 150 gets a pill 100 high.
  const float h = height * 2.0f / 3.0f;
  // The toggle's own face is fully transparent; what the player sees is one of the two pills
  // below.
  auto& toggle = UiKit::PillFace("Toggle", r, {260.0f, 0.0f}, {220.0f, h}, Color(0, 0, 0, 0))
                     .AddComponent<ObservableToggleButton>();
  toggle.observableTarget = target;
  // Makes the off pill, then the on pill, in the same place. The knob sits right for on and left
  // for off, with the word on the other side. For h = 100 the knob is 84 across and reaches x =
  // 102 of 110, leaving 8 at the side as it does above and below.
  for (int on = 0; on < 2; ++on) {
    engine::Image& pill = UiKit::Box(on ? "On" : "Off", toggle.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                     {220.0f, h}, on ? Theme::SwitchOn : Theme::SwitchOff, h * 0.5f);
    UiKit::Box("Knob", pill.GetSceneObject(), {0.5f, 0.5f}, {on ? 60.0f : -60.0f, 0.0f}, {h * 0.84f, h * 0.84f},
               Theme::White, h * 0.42f);
    Term("Text", pill.GetSceneObject(), {0.5f, 0.5f}, {on ? -40.0f : 40.0f, 0.0f}, {120.0f, h * 0.8f},
         on ? "SettingsPanel/On" : "SettingsPanel/Off", 40.0f, Theme::White);
    (on ? toggle.enabledSprite : toggle.disabledSprite) = &pill.GetSceneObject();
  }
  return r;
}

}  // namespace SettingsRows
