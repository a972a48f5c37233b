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
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"
#include "screens/settings/SettingsPanel.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

using UiKit::Box;

/// A text that shows `term` (again in the new language when the player switches).
engine::Text& Term(const char* name, SceneObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const char* term, float fontSize, const Color& colour) {
  return UiKit::Localize(UiKit::PlacedLabel(name, parent, anchor, position, size, "", fontSize, colour), term);
}

/// One switch row: its label on the left, an on/off pill on the right bound to `target`.
SceneObject& SwitchRow(const char* name, SceneObject& card, float y, const char* term, const char* target) {
  engine::Image& row = Box(name, card, {0.5f, 1.0f}, {0.0f, y}, {860.0f, 150.0f}, Theme::RowShade, 40.0f);
  SceneObject& r = row.GetSceneObject();
  engine::Text& label = Term("Label", r, {0.0f, 0.5f}, {50.0f, 0.0f}, {480.0f, 100.0f}, term, 56.0f, Theme::Ink);
  label.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  auto& toggle = UiKit::PillFace("Toggle", r, {260.0f, 0.0f}, {220.0f, 100.0f}, Color(0, 0, 0, 0))
                     .AddComponent<ObservableToggleButton>();
  toggle.observableTarget = target;
  for (int on = 0; on < 2; ++on) {
    engine::Image& pill = Box(on ? "On" : "Off", toggle.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 100.0f},
                              on ? Theme::SwitchOn : Theme::SwitchOff, 50.0f);
    Box("Knob", pill.GetSceneObject(), {0.5f, 0.5f}, {on ? 60.0f : -60.0f, 0.0f}, {84.0f, 84.0f}, Theme::White, 42.0f);
    Term("Text", pill.GetSceneObject(), {0.5f, 0.5f}, {on ? -40.0f : 40.0f, 0.0f}, {120.0f, 80.0f},
         on ? "SettingsPanel/On" : "SettingsPanel/Off", 40.0f, Theme::White);
    (on ? toggle.enabledSprite : toggle.disabledSprite) = &pill.GetSceneObject();
  }
  return r;
}

}  // namespace

void BuildSettingsPanel(SceneObject& ui) {
  SceneObject& o = UiKit::PanelRoot("SettingsPanel", ui);
  o.SetActive(false);  // woken with every field set
  o.AddComponent<engine::Image>().SetColor(Color(Theme::Night.r, Theme::Night.g, Theme::Night.b, 0.92f));

  engine::Image& cardImage = Box("Card", o, {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1700.0f}, Theme::Paper, 64.0f);
  SceneObject& card = cardImage.GetSceneObject();
  Term("Title", card, {0.5f, 1.0f}, {0.0f, -50.0f}, {860.0f, 120.0f}, "SettingsPanel/Title", 88.0f, Theme::Ink);

  SwitchRow("MusicRow", card, -210.0f, "SettingsPanel/Music", "SettingsController.MusicEnabled");
  SwitchRow("SoundRow", card, -380.0f, "SettingsPanel/Sound", "SettingsController.SoundEnabled");
  SceneObject& notifications = SwitchRow("NotificationsRow", card, -550.0f, "SettingsPanel/Notifications",
                                         "SettingsController.NotificationsEnabled");

  // The language: each name in its own language, the chosen one marked.
  engine::Image& languageRow =
      Box("LanguageRow", card, {0.5f, 1.0f}, {0.0f, -720.0f}, {860.0f, 150.0f}, Theme::RowShade, 40.0f);
  SceneObject& lang = languageRow.GetSceneObject();
  Term("Label", lang, {0.0f, 0.5f}, {50.0f, 0.0f}, {300.0f, 100.0f}, "SettingsPanel/Language", 56.0f, Theme::Ink)
      .SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  SceneObject* marks[2] = {};
  BetterButton* languageButtons[2] = {};
  const char* names[2] = {"English", "日本語"};
  for (int i = 0; i < 2; ++i) {
    BetterButton& b = UiKit::PillFace(i == 0 ? "EnglishButton" : "JapaneseButton", lang,
                                      {i == 0 ? 60.0f : 285.0f, 0.0f}, {210.0f, 100.0f}, Theme::SwitchOff)
                          .AddComponent<BetterButton>();
    engine::Image& mark =
        Box("Selected", b.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {210.0f, 100.0f}, Theme::Calm, 45.0f);
    marks[i] = &mark.GetSceneObject();
    UiKit::PlacedLabel("Label", b.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {210.0f, 100.0f}, names[i], 44.0f,
                       Theme::White);
    languageButtons[i] = &b;
  }

  BetterButton& help = UiKit::PillButton("HelpButton", card, {0.0f, -130.0f}, {640.0f, 120.0f}, Theme::Calm,
                                         "SettingsPanel/CustomerSupportButton", 50.0f);
  BetterButton& privacy = UiKit::PillButton("PrivacyButton", card, {0.0f, -280.0f}, {640.0f, 120.0f}, Theme::Calm,
                                            "SettingsPanel/PrivacyPolicyButton", 50.0f);
  BetterButton& terms = UiKit::PillButton("TermsButton", card, {0.0f, -430.0f}, {640.0f, 120.0f}, Theme::Calm,
                                          "SettingsPanel/TermsOfService", 50.0f);
  BetterButton& close = UiKit::PillButton("CloseButton", card, {0.0f, -630.0f}, {480.0f, 140.0f}, Theme::Accent,
                                          "SettingsPanel/Close", 64.0f);
  engine::Text& version =
      UiKit::PlacedLabel("Version", card, {0.5f, 0.0f}, {0.0f, 30.0f}, {600.0f, 60.0f}, "", 40.0f, Theme::Muted);

  auto& panel = o.AddComponent<SettingsPanel>();
  panel.appVersion = &version;
  panel.notificationsButton = &notifications;
  panel.englishSelected = marks[0];
  panel.japaneseSelected = marks[1];
  help.OnClickHandler().AddListener(&panel, &SettingsPanel::OnClickHelp);
  privacy.OnClickHandler().AddListener(&panel, &SettingsPanel::PrivacyPolicy);
  terms.OnClickHandler().AddListener(&panel, &SettingsPanel::TermsOfUse);
  close.OnClickHandler().AddListener(&panel, &SettingsPanel::Close);
  languageButtons[0]->OnClickHandler().AddListener(&panel, &SettingsPanel::ChooseEnglish);
  languageButtons[1]->OnClickHandler().AddListener(&panel, &SettingsPanel::ChooseJapanese);
}
