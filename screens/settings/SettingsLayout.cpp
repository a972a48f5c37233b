#include "screens/settings/SettingsLayout.h"

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/LocalizedText.h"
#include "screens/framework/ObservableToggleButton.h"
#include "screens/settings/SettingsPanel.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

const Color Backdrop = Color::FromBytes(34, 30, 72);
const Color Ink = Color::FromBytes(40, 36, 60);
const Color Paper = Color::FromBytes(255, 250, 240);
const Color Row = Color::FromBytes(244, 238, 228);
const Color Accent = Color::FromBytes(255, 140, 60);
const Color Calm = Color::FromBytes(90, 160, 230);
const Color On = Color::FromBytes(88, 190, 110);
const Color Off = Color::FromBytes(190, 184, 200);
const Color Muted = Color::FromBytes(120, 112, 150);

SceneObject& Element(const char* name, SceneObject& parent) {
  SceneObject& o = SceneObject::Create(name, &parent);
  engine::RectTransform::Of(o);
  return o;
}

engine::Image& Box(const char* name, SceneObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const Color& colour, float radius) {
  SceneObject& o = Element(name, parent);
  engine::RectTransform::Of(o).Place(anchor, position, size);
  auto& image = o.AddComponent<engine::Image>();
  image.SetColor(colour);
  image.SetCornerRadius(radius);
  return image;
}

/// A text that shows `term` (again in the new language when the player switches).
engine::Text& Term(const char* name, SceneObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const char* term, float fontSize, const Color& colour) {
  SceneObject& o = Element(name, parent);
  engine::RectTransform::Of(o).Place(anchor, position, size);
  auto& t = o.AddComponent<engine::Text>();
  t.SetFontSize(fontSize);
  t.SetColor(colour);
  auto& localized = o.AddComponent<LocalizedText>();
  localized.term = term;
  localized.Refresh();
  return t;
}

engine::Text& Fixed(const char* name, SceneObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                    std::string_view text, float fontSize, const Color& colour) {
  SceneObject& o = Element(name, parent);
  engine::RectTransform::Of(o).Place(anchor, position, size);
  auto& t = o.AddComponent<engine::Text>();
  t.SetText(text);
  t.SetFontSize(fontSize);
  t.SetColor(colour);
  return t;
}

template <class B>
B& ButtonBase(const char* name, SceneObject& parent, Vector2 position, Vector2 size, const Color& colour) {
  SceneObject& o = Element(name, parent);
  engine::RectTransform::Of(o).Place({0.5f, 0.5f}, position, size);
  auto& animator = o.AddComponent<engine::Animator>();
  animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  animator.SetController(engine::AnimatorControllers::Load("animations/ui/Button.json"));
  auto& image = o.AddComponent<engine::Image>();
  image.SetColor(colour);
  image.SetCornerRadius(size.y * 0.45f);
  return o.AddComponent<B>();
}

BetterButton& Button(const char* name, SceneObject& parent, Vector2 position, Vector2 size, const Color& colour,
                     const char* term, float fontSize) {
  BetterButton& b = ButtonBase<BetterButton>(name, parent, position, size, colour);
  Term("Label", b.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, size, term, fontSize, Color::White())
      .SetShadow(true, Color(0.0f, 0.0f, 0.0f, 0.3f), {0.0f, 3.0f});
  return b;
}

/// One switch row: its label on the left, an on/off pill on the right bound to `target`.
SceneObject& SwitchRow(const char* name, SceneObject& card, float y, const char* term, const char* target) {
  engine::Image& row = Box(name, card, {0.5f, 1.0f}, {0.0f, y}, {860.0f, 150.0f}, Row, 40.0f);
  SceneObject& r = row.GetSceneObject();
  engine::Text& label = Term("Label", r, {0.0f, 0.5f}, {50.0f, 0.0f}, {480.0f, 100.0f}, term, 56.0f, Ink);
  label.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  auto& toggle = ButtonBase<ObservableToggleButton>("Toggle", r, {260.0f, 0.0f}, {220.0f, 100.0f}, Color(0, 0, 0, 0));
  toggle.observableTarget = target;
  for (int on = 0; on < 2; ++on) {
    engine::Image& pill = Box(on ? "On" : "Off", toggle.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 100.0f},
                              on ? On : Off, 50.0f);
    Box("Knob", pill.GetSceneObject(), {0.5f, 0.5f}, {on ? 60.0f : -60.0f, 0.0f}, {84.0f, 84.0f}, Color::White(),
        42.0f);
    Term("Text", pill.GetSceneObject(), {0.5f, 0.5f}, {on ? -40.0f : 40.0f, 0.0f}, {120.0f, 80.0f},
         on ? "SettingsPanel/On" : "SettingsPanel/Off", 40.0f, Color::White());
    (on ? toggle.enabledSprite : toggle.disabledSprite) = &pill.GetSceneObject();
  }
  return r;
}

}  // namespace

void BuildSettingsPanel(SceneObject& ui) {
  SceneObject& o = Element("SettingsPanel", ui);
  o.SetActive(false);  // woken with every field set
  engine::RectTransform::Of(o).Stretch();
  o.AddComponent<engine::CanvasGroup>();
  auto& animator = o.AddComponent<engine::Animator>();
  animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  animator.SetController(engine::AnimatorControllers::Load("animations/ui/Panel.json"));
  o.AddComponent<engine::Image>().SetColor(Color(Backdrop.r, Backdrop.g, Backdrop.b, 0.92f));

  engine::Image& cardImage = Box("Card", o, {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1700.0f}, Paper, 64.0f);
  SceneObject& card = cardImage.GetSceneObject();
  Term("Title", card, {0.5f, 1.0f}, {0.0f, -50.0f}, {860.0f, 120.0f}, "SettingsPanel/Title", 88.0f, Ink);

  SwitchRow("MusicRow", card, -210.0f, "SettingsPanel/Music", "SettingsController.MusicEnabled");
  SwitchRow("SoundRow", card, -380.0f, "SettingsPanel/Sound", "SettingsController.SoundEnabled");
  SceneObject& notifications = SwitchRow("NotificationsRow", card, -550.0f, "SettingsPanel/Notifications",
                                         "SettingsController.NotificationsEnabled");

  // The language: each name in its own language, the chosen one marked.
  engine::Image& languageRow = Box("LanguageRow", card, {0.5f, 1.0f}, {0.0f, -720.0f}, {860.0f, 150.0f}, Row, 40.0f);
  SceneObject& lang = languageRow.GetSceneObject();
  Term("Label", lang, {0.0f, 0.5f}, {50.0f, 0.0f}, {300.0f, 100.0f}, "SettingsPanel/Language", 56.0f, Ink)
      .SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  SceneObject* marks[2] = {};
  BetterButton* languageButtons[2] = {};
  const char* names[2] = {"English", "日本語"};
  for (int i = 0; i < 2; ++i) {
    BetterButton& b = ButtonBase<BetterButton>(i == 0 ? "EnglishButton" : "JapaneseButton", lang,
                                               {i == 0 ? 60.0f : 285.0f, 0.0f}, {210.0f, 100.0f}, Off);
    engine::Image& mark =
        Box("Selected", b.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {210.0f, 100.0f}, Calm, 45.0f);
    marks[i] = &mark.GetSceneObject();
    Fixed("Label", b.GetSceneObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {210.0f, 100.0f}, names[i], 44.0f, Color::White());
    languageButtons[i] = &b;
  }

  BetterButton& help = Button("HelpButton", card, {0.0f, -130.0f}, {640.0f, 120.0f}, Calm,
                              "SettingsPanel/CustomerSupportButton", 50.0f);
  BetterButton& privacy = Button("PrivacyButton", card, {0.0f, -280.0f}, {640.0f, 120.0f}, Calm,
                                 "SettingsPanel/PrivacyPolicyButton", 50.0f);
  BetterButton& terms =
      Button("TermsButton", card, {0.0f, -430.0f}, {640.0f, 120.0f}, Calm, "SettingsPanel/TermsOfService", 50.0f);
  BetterButton& close =
      Button("CloseButton", card, {0.0f, -630.0f}, {480.0f, 140.0f}, Accent, "SettingsPanel/Close", 64.0f);
  engine::Text& version = Fixed("Version", card, {0.5f, 0.0f}, {0.0f, 30.0f}, {600.0f, 60.0f}, "", 40.0f, Muted);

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
