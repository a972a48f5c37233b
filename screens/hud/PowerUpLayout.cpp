/*
 * Builds the boost information panel as a tree of interface elements: a dimmed full-screen root, a
 * card with a title, two boost sections of the same shape and a round close button. The root also
 * carries the PowerUpPanel component, and the sections write their text elements straight into its
 * fields. What is built here is mostly empty labels; the panel fills them from the selected car
 * when it is shown.
 */
#include "screens/hud/PowerUpLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/hud/PowerUpPanel.h"
#include "screens/kit/MenuIcons.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"

namespace {

using engine::SceneObject;
using namespace UiKit;

/// One boost: a round icon, the kind ("Power-up"), the name, the value and the text.
void BoostSection(SceneObject& card, const char* name, float y, const char* kindTerm, engine::Text*& icon,
                  engine::Text*& title, engine::Text*& bonus, engine::Text*& info) {
  // The card places its two sections at -190 and -650, so they are 460 apart; at 420 high that
  // leaves a gap of 40. A taller section needs new offsets in BuildPowerUpPanel.
  SceneObject& section = Placed(name, card, {0.5f, 1.0f}, {0.0f, y}, {860.0f, 420.0f});
  Card(section, Theme::PaperShade, 44.0f);
  SceneObject& disc = Placed("IconDisc", section, {0.0f, 1.0f}, {40.0f, -40.0f}, {150.0f, 150.0f});
  // A radius of 75 is half of the 150 wide square, which makes it a circle.
  Card(disc, Theme::Ink, 75.0f);
  SceneObject& iconObject = Element("Icon", disc);
  engine::RectTransform::Of(iconObject).Stretch();
  // "Bolt" is a placeholder until PowerUpPanel::OnShow writes the boost's own sprite tag into this
  // text.
  icon = &Icon(iconObject, "Bolt", 90.0f);
  SceneObject& kind = Placed("Kind", section, {0.0f, 1.0f}, {220.0f, -45.0f}, {400.0f, 50.0f});
  // The kind is the one text with a fixed localization term; name, value and description depend on
  // the car, so they start empty.
  Localize(Label(kind, "", Theme::SmallSize, Theme::Calm), kindTerm)
      .SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  SceneObject& nameObject = Placed("Name", section, {0.0f, 1.0f}, {220.0f, -95.0f}, {420.0f, 80.0f});
  title = &Label(nameObject, "", Theme::HeadingSize, Theme::Ink);
  title->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  SceneObject& bonusObject = Placed("Bonus", section, {1.0f, 1.0f}, {-40.0f, -70.0f}, {200.0f, 90.0f});
  bonus = &Label(bonusObject, "", Theme::HeadingSize, Theme::Accent);
  bonus->SetAlignment(engine::HorizontalAlignment::Right, engine::VerticalAlignment::Middle);
  SceneObject& infoObject = Placed("Info", section, {0.5f, 0.0f}, {0.0f, 30.0f}, {780.0f, 170.0f});
  info = &Label(infoObject, "", Theme::BodySize, Theme::Ink);
  info->SetWrap(true);
}

}  // namespace

void BuildPowerUpPanel(SceneObject& ui) {
  SceneObject& o = PanelRoot("PowerUpPanel", ui);
  o.AddComponent<engine::Image>().SetColor(Theme::Dim);
  // Created before the sections because BoostSection takes its pointers by reference and sets
  // them.
  auto& panel = o.AddComponent<PowerUpPanel>();
  SceneObject& card = Placed("Card", o, {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1160.0f});
  Card(card, Theme::Paper, Theme::CardRadius);
  SceneObject& title = Placed("Title", card, {0.5f, 1.0f}, {0.0f, -50.0f}, {600.0f, 110.0f});
  Localize(Label(title, "", Theme::TitleSize, Theme::Ink), "Menu/Boosts");
  BoostSection(card, "ActiveBoost", -190.0f, "Menu/ActiveBoost", panel.powerUp01Icon, panel.powerUp01Name,
               panel.powerUp01Bonus, panel.powerUp01Info);
  BoostSection(card, "PassiveBoost", -650.0f, "Menu/PassiveBoost", panel.powerUp02Icon, panel.powerUp02Name,
               panel.powerUp02Bonus, panel.powerUp02Info);
  panel.closeButton =
      &IconButton("CloseButton", card, {1.0f, 1.0f}, {-40.0f, -40.0f}, Theme::Berry, MenuIcons::Close, 110.0f);
  o.SetActive(false);
}
