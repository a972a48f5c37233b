/*
 * Builds the accessibility page as a tree of objects under the canvas and ties its buttons to an
 * AccessibilityPanel component on the page's root. The root is made inactive first and left so,
 * which lets the panel's arrays of marks and labels fill up while the buttons are being created.
 * The three switches need no wiring here, because each row names its setting as a string. The text
 * size and key buttons carry their own index into the panel's methods, so loop order, label tables
 * and panel arrays must agree.
 */
#include "screens/settings/AccessibilityLayout.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"
#include "screens/settings/AccessibilityPanel.h"
#include "screens/settings/SettingsRows.h"

namespace {

using engine::Color;
using engine::SceneObject;
using SettingsRows::Term;

// Indexed by the same number that ChooseTextSize stores and that picks the mark in
// textSizeSelected, so a new size needs its entry at the matching place.
constexpr const char* TextSizeTerms[AccessibilitySettings::TextSizeCount] = {
    "Accessibility/TextNormal", "Accessibility/TextLarge", "Accessibility/TextLarger"};
// Indexed by the numeric value of InputAction, as the loop over the keys casts its counter to that
// enum. Reordering one without the other would label a row with another action's name.
constexpr const char* ActionTerms[InputActionCount] = {"Accessibility/KeyUp",      "Accessibility/KeyRight",
                                                       "Accessibility/KeyDown",    "Accessibility/KeyLeft",
                                                       "Accessibility/KeyConfirm", "Accessibility/KeyBack"};
constexpr const char* ActionRowNames[InputActionCount] = {"KeysUpRow",   "KeysRightRow",   "KeysDownRow",
                                                          "KeysLeftRow", "KeysConfirmRow", "KeysBackRow"};

// A choice pill: grey, with the chosen mark in the calm blue on top.
BetterButton& Choice(const char* name, SceneObject& row, float x, float width, float height, SceneObject*& mark) {
  BetterButton& b =
      UiKit::PillFace(name, row, {x, 0.0f}, {width, height}, Theme::SwitchOff).AddComponent<BetterButton>();
  // The mark has the pill's full size and lies on top of it, so showing it turns the whole pill
  // blue. `mark` refers to the panel's own array element, which is how ShowTextSize can later
  // switch it.
  mark = &UiKit::Box("Selected", b.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {width, height}, Theme::Calm,
                     height * 0.45f)
              .GetSceneObject();
  return b;
}

}  // namespace

void BuildAccessibilityPanel(SceneObject& ui) {
  SceneObject& o = UiKit::PanelRoot("AccessibilityPanel", ui);
  o.SetActive(false);  // woken with every field set
  o.AddComponent<engine::Image>().SetColor(Color(Theme::Night.r, Theme::Night.g, Theme::Night.b, 0.92f));
  // Added before the buttons because Choice writes into its arrays and the click handlers capture
  // it by reference; it has to outlive the clicks.
  auto& panel = o.AddComponent<AccessibilityPanel>();

  SceneObject& card =
      UiKit::Box("Card", o, {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1740.0f}, Theme::Paper, 64.0f).GetSceneObject();
  Term("Title", card, {0.5f, 1.0f}, {0.0f, -40.0f}, {860.0f, 110.0f}, "Accessibility/Title", 80.0f, Theme::Ink);

  // The offsets step by 140 for rows 130 high, leaving 10 between them: this row ends at 300 below
  // the card's top and the next starts at 310.
  SettingsRows::SwitchRow("ReducedMotionRow", card, -170.0f, "Accessibility/ReducedMotion",
                          "SettingsController.ReducedMotion", 130.0f);
  SettingsRows::SwitchRow("ColourBlindRow", card, -310.0f, "Accessibility/ColourBlind",
                          "SettingsController.ColourBlindPalette", 130.0f);
  SettingsRows::SwitchRow("HoldToSteerRow", card, -450.0f, "Accessibility/HoldToSteer",
                          "SettingsController.HoldToSteer", 130.0f);

  // The text size: three choices, each label drawn at the size it stands for.
  SceneObject& sizes = SettingsRows::Row("TextSizeRow", card, -590.0f, 130.0f, "Accessibility/TextSize", 260.0f);
  // Pills 155 wide every 165 sit at x = -5, 160 and 325 with 10 between them; their labels are
  // drawn at 34, 39 and 44.
  for (int i = 0; i < AccessibilitySettings::TextSizeCount; ++i) {
    const std::string name = "TextSize" + std::to_string(i);
    BetterButton& b = Choice(name.c_str(), sizes, -5.0f + 165.0f * static_cast<float>(i), 155.0f, 90.0f,
                             panel.textSizeSelected[static_cast<std::size_t>(i)]);
    Term("Label", b.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 86.0f}, TextSizeTerms[i],
         34.0f + 5.0f * static_cast<float>(i), Theme::White);
    // `i` is captured by value, since the loop variable is gone by the time a click comes.
    b.OnClickHandler().AddListener(&panel, [&panel, i] { panel.ChooseTextSize(i); });
  }

  // The keys: each action's two keys; a tap waits for the key to put there.
  Term("KeysHeading", card, {0.5f, 1.0f}, {0.0f, -700.0f}, {860.0f, 70.0f}, "Accessibility/Keys", 56.0f, Theme::Muted);
  for (int a = 0; a < InputActionCount; ++a) {
    // Rows 100 high every 118 leave 18 between them; the sixth (a = 5) starts at 1380 below the
    // card's top.
    SceneObject& row = SettingsRows::Row(ActionRowNames[a], card, -790.0f - 118.0f * static_cast<float>(a), 100.0f,
                                         ActionTerms[a], 300.0f);
    for (int slot = 0; slot < KeyBindings::MaxKeysPerAction; ++slot) {
      const std::string name = "Key" + std::to_string(slot);
      BetterButton& key =
          UiKit::PillFace(name, row, {60.0f + 235.0f * static_cast<float>(slot), 0.0f}, {220.0f, 80.0f}, Theme::Calm)
              .AddComponent<BetterButton>();
      // Left empty here: ShowKeys writes the key caps when the page is shown, finding each label
      // by the same action and slot that the click handler passes on.
      panel.keyLabels[static_cast<std::size_t>(a)][static_cast<std::size_t>(slot)] = &UiKit::PlacedLabel(
          "Label", key.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {210.0f, 76.0f}, "", 40.0f, Theme::White);
      const auto action = static_cast<InputAction>(a);
      key.OnClickHandler().AddListener(&panel, [&panel, action, slot] { panel.StartBinding(action, slot); });
    }
  }

  BetterButton& reset = UiKit::PillButton("ResetKeysButton", card, {-215.0f, -720.0f}, {400.0f, 120.0f}, Theme::Calm,
                                          "Accessibility/ResetKeys", 46.0f);
  BetterButton& done = UiKit::PillButton("DoneButton", card, {215.0f, -720.0f}, {400.0f, 120.0f}, Theme::Accent,
                                         "Accessibility/Done", 60.0f);
  reset.OnClickHandler().AddListener(&panel, &AccessibilityPanel::ResetKeys);
  done.OnClickHandler().AddListener(&panel, &AccessibilityPanel::Close);
}
