/*
 * Builds the settings screen as one card on a dimmed root and connects it to a SettingsPanel
 * component. The pieces are made first and kept as references; the panel is added at the end,
 * given the few objects it changes later, and registered as the listener of each button. The
 * switch rows are outside that wiring, as they reach their settings by name. The rows hang from
 * the card's top edge while the buttons below are placed from its middle, so a change of the
 * card's height moves the two groups apart or together.
 */
#include "screens/settings/SettingsLayout.h"

#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObservableToggleButton.h"
#include "screens/kit/MenuIcons.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"
#include "screens/settings/SettingsPanel.h"
#include "screens/settings/SettingsRows.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

using SettingsRows::SwitchRow;
using SettingsRows::Term;
using UiKit::Box;

}  // namespace

void BuildSettingsPanel(SceneObject& ui) {
  SceneObject& o = UiKit::PanelRoot("SettingsPanel", ui);
  o.SetActive(false);  // woken with every field set
  o.AddComponent<engine::Image>().SetColor(Color(Theme::Night.r, Theme::Night.g, Theme::Night.b, 0.92f));

  engine::Image& cardImage = Box("Card", o, {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1700.0f}, Theme::Paper, 64.0f);
  SceneObject& card = cardImage.GetSceneObject();
  Term("Title", card, {0.5f, 1.0f}, {0.0f, -50.0f}, {860.0f, 120.0f}, "SettingsPanel/Title", 88.0f, Theme::Ink);

  // The five rows, language and accessibility included, are 150 high and start every 160 from 190
  // below the card's top, leaving 10 between them. A further row would have to push the buttons
  // down.
  SwitchRow("MusicRow", card, -190.0f, "SettingsPanel/Music", "SettingsController.MusicEnabled");
  SwitchRow("SoundRow", card, -350.0f, "SettingsPanel/Sound", "SettingsController.SoundEnabled");
  // Kept because the panel switches this row on when it wakes.
  SceneObject& notifications = SwitchRow("NotificationsRow", card, -510.0f, "SettingsPanel/Notifications",
                                         "SettingsController.NotificationsEnabled");

  // The language: each name in its own language, the chosen one marked.
  engine::Image& languageRow =
      Box("LanguageRow", card, {0.5f, 1.0f}, {0.0f, -670.0f}, {860.0f, 150.0f}, Theme::RowShade, 40.0f);
  SceneObject& lang = languageRow.GetSceneObject();
  Term("Label", lang, {0.0f, 0.5f}, {50.0f, 0.0f}, {300.0f, 100.0f}, "SettingsPanel/Language", 56.0f, Theme::Ink)
      .SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  // Index 0 is English and 1 is Japanese in all three arrays, and the wiring at the end relies on
  // that order.
  SceneObject* marks[2] = {};
  BetterButton* languageButtons[2] = {};
  const char* names[2] = {"English", "日本語"};
  for (int i = 0; i < 2; ++i) {
    // x = 60 and 285 for pills 210 wide leaves 15 between them.
    BetterButton& b = UiKit::PillFace(i == 0 ? "EnglishButton" : "JapaneseButton", lang,
                                      {i == 0 ? 60.0f : 285.0f, 0.0f}, {210.0f, 100.0f}, Theme::SwitchOff)
                          .AddComponent<BetterButton>();
    // As large as the grey pill and on top of it, so the chosen language shows blue.
    // SettingsPanel::ShowLanguage keeps exactly one of the two marks active.
    engine::Image& mark =
        Box("Selected", b.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {210.0f, 100.0f}, Theme::Calm, 45.0f);
    marks[i] = &mark.GetSceneObject();
    // The names are plain text, not terms, so they stay the same when the language changes.
    UiKit::PlacedLabel("Label", b.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {210.0f, 100.0f}, names[i], 44.0f,
                       Theme::White);
    languageButtons[i] = &b;
  }

  // The accessibility page: a row like the others, opening its own card.
  SceneObject& accessibilityRow =
      SettingsRows::Row("AccessibilityRow", card, -830.0f, 150.0f, "Accessibility/Button", 560.0f);
  // The row's label is wider than the default, 560 instead of 480. It starts 50 in from the left
  // and so ends at 610 of the row's 860; this button spans 700 to 820 and stays clear of it.
  BetterButton& accessibility =
      UiKit::PillFace("AccessibilityButton", accessibilityRow, {330.0f, 0.0f}, {120.0f, 100.0f}, Theme::Calm)
          .AddComponent<BetterButton>();
  UiKit::PlacedLabel("Arrow", accessibility.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 100.0f},
                     UiKit::IconTag(MenuIcons::Right), 50.0f, Theme::White);

  // Placed from the card's middle. The last row ends 980 below the top, which is 130 below the
  // middle of a card 1700 high, and this button's upper edge is at 162.5, leaving 32.5. The three
  // links then follow every 120.
  BetterButton& help = UiKit::PillButton("HelpButton", card, {0.0f, -215.0f}, {640.0f, 105.0f}, Theme::Calm,
                                         "SettingsPanel/CustomerSupportButton", 48.0f);
  BetterButton& privacy = UiKit::PillButton("PrivacyButton", card, {0.0f, -335.0f}, {640.0f, 105.0f}, Theme::Calm,
                                            "SettingsPanel/PrivacyPolicyButton", 48.0f);
  BetterButton& terms = UiKit::PillButton("TermsButton", card, {0.0f, -455.0f}, {640.0f, 105.0f}, Theme::Calm,
                                          "SettingsPanel/TermsOfService", 48.0f);
  BetterButton& close = UiKit::PillButton("CloseButton", card, {0.0f, -610.0f}, {480.0f, 130.0f}, Theme::Accent,
                                          "SettingsPanel/Close", 64.0f);
  // Empty until SettingsPanel::Awake writes the version into it.
  engine::Text& version =
      UiKit::PlacedLabel("Version", card, {0.5f, 0.0f}, {0.0f, 30.0f}, {600.0f, 60.0f}, "", 40.0f, Theme::Muted);

  // The root is still inactive, so the panel does not wake yet and the fields below can be set in
  // any order. Awake skips a field that is null, so a forgotten one gives no error, just a missing
  // version or an untouched row.
  auto& panel = o.AddComponent<SettingsPanel>();
  panel.appVersion = &version;
  panel.notificationsButton = &notifications;
  panel.englishSelected = marks[0];
  panel.japaneseSelected = marks[1];
  help.OnClickHandler().AddListener(&panel, &SettingsPanel::OnClickHelp);
  privacy.OnClickHandler().AddListener(&panel, &SettingsPanel::PrivacyPolicy);
  terms.OnClickHandler().AddListener(&panel, &SettingsPanel::TermsOfUse);
  close.OnClickHandler().AddListener(&panel, &SettingsPanel::Close);
  accessibility.OnClickHandler().AddListener(&panel, &SettingsPanel::OpenAccessibility);
  // These take the buttons by index, in the order the loop made them.
  languageButtons[0]->OnClickHandler().AddListener(&panel, &SettingsPanel::ChooseEnglish);
  languageButtons[1]->OnClickHandler().AddListener(&panel, &SettingsPanel::ChooseJapanese);
}
