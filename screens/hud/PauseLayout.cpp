/*
 * Builds the pause screen from the back forwards: a dim image on the root, a card in the middle,
 * then badge, title and two buttons on the card. The buttons are stored in PausePanel, which
 * attaches their actions in Start.
 */
#include "screens/hud/PauseLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/hud/PausePanel.h"
#include "screens/kit/MenuIcons.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"

void BuildPausePanel(engine::SceneObject& ui) {
  using namespace UiKit;
  engine::SceneObject& o = PanelRoot("PausePanel", ui);
  o.AddComponent<engine::Image>().SetColor(Theme::Dim);
  auto& panel = o.AddComponent<PausePanel>();
  engine::SceneObject& card = Placed("Card", o, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 820.0f});
  Card(card, Theme::Paper, Theme::CardRadius);
  engine::SceneObject& badge = Placed("Badge", card, {0.5f, 1.0f}, {0.0f, -70.0f}, {170.0f, 170.0f});
  // A radius of 85 is half of the 170 unit side, which makes the badge a circle.
  Card(badge, Theme::Calm, 85.0f);
  engine::SceneObject& glyph = Element("Icon", badge);
  engine::RectTransform::Of(glyph).Stretch();
  Icon(glyph, MenuIcons::Pause, 90.0f);
  engine::SceneObject& title = Placed("Title", card, {0.5f, 1.0f}, {0.0f, -270.0f}, {760.0f, 110.0f});
  Localize(Label(title, "", Theme::TitleSize, Theme::Ink), "Menu/Paused");
  // Button fills these pointers with its label, so each Localize call must come after the Button
  // call that sets its pointer.
  engine::Text* resume = nullptr;
  engine::Text* end = nullptr;
  panel.resumeButton =
      &Button("ResumeButton", card, {0.5f, 0.0f}, {0.0f, 230.0f}, Theme::Mint, resume, {600.0f, 140.0f});
  Localize(*resume, "Menu/Resume", IconTag(MenuIcons::Play) + " ");
  // Both buttons are 140 high and 170 apart (230 - 60), which leaves a gap of 30.
  panel.endGameButton =
      &Button("EndGameButton", card, {0.5f, 0.0f}, {0.0f, 60.0f}, Theme::Berry, end, {600.0f, 140.0f});
  Localize(*end, "Menu/EndRun", IconTag(MenuIcons::Home) + " ");
  o.SetActive(false);
}
