/*
 * Builds the in-game display in code and hands the finished parts to InGameHUDPanel through its
 * public fields. The panel and the power-up bar view do the work at run time; the zeros written
 * here only fill the labels until the panel binds them to live values. Positions are offsets from
 * an anchor on the top edge, so a negative y moves down.
 */
#include "screens/hud/InGameHUDLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObserverText.h"
#include "screens/hud/InGameHUDPanel.h"
#include "screens/hud/PowerupBarView.h"
#include "screens/kit/MenuIcons.h"
#include "play/powerups/Powerup.h"
#include "play/powerups/PowerupTimer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"

void BuildInGameHUD(engine::SceneObject& ui) {
  using namespace UiKit;
  using engine::SceneObject;
  engine::SceneObject& o = PanelRoot("InGameHUDPanel", ui);
  auto& hud = o.AddComponent<InGameHUDPanel>();

  engine::SceneObject& score = Placed("Score", o, {0.5f, 1.0f}, {0.0f, -90.0f}, {560.0f, 140.0f});
  OutlinedLabel(score, "0", Theme::ScoreSize).SetOutline(true, Theme::Ink, 6.0f);
  // The observer sits on the same object as the label; the panel gives it the score to show in
  // BindReadouts.
  hud.scoreText = &score.AddComponent<ObserverText>();

  engine::SceneObject& coinIcon = Placed("CoinIcon", o, {1.0f, 1.0f}, {-300.0f, -230.0f}, {80.0f, 80.0f});
  OutlinedLabel(coinIcon, IconTag("Coin"), Theme::CounterSize);
  engine::SceneObject& coins = Placed("Coins", o, {1.0f, 1.0f}, {-40.0f, -230.0f}, {240.0f, 80.0f});
  OutlinedLabel(coins, "0", Theme::CounterSize)
      .SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  hud.coinText = &coins.AddComponent<ObserverText>();

  // the run's buttons, top left
  hud.pauseButton = &IconButton("PauseButton", o, {0.0f, 1.0f}, {110.0f, -100.0f}, Theme::Calm, MenuIcons::Pause);
  hud.mainMenuButton =
      &IconButton("MainMenuButton", o, {0.0f, 1.0f}, {260.0f, -100.0f}, Theme::Accent, MenuIcons::Home);

  // the power-up bar under the score: the boost's name on a bar that empties
  SceneObject& timerObject = Placed("PowerupTimer", o, {0.5f, 1.0f}, {0.0f, -250.0f}, {620.0f, 90.0f});
  auto& timer = timerObject.AddComponent<PowerupTimer>();
  hud.powerupTimer = &timer;
  Card(timerObject, engine::Color(0.16f, 0.14f, 0.24f, 0.7f), 45.0f);
  SceneObject& fillObject = Element("Fill", timerObject);
  engine::RectTransform::Of(fillObject).Stretch();
  // Insets the fill by 8 units on each side: 620 x 90 becomes 604 x 74. The corner radii follow,
  // 45 and 37 being half of each height, so both shapes have fully rounded ends.
  engine::RectTransform::Of(fillObject).SetSizeDelta({-16.0f, -16.0f});
  engine::Image& fill = Card(fillObject, Theme::Gold, 37.0f);
  fill.SetFillMethod(engine::FillMethod::Horizontal);
  SceneObject& nameObject = Element("Name", timerObject);
  engine::RectTransform::Of(nameObject).Stretch();
  auto& view = timerObject.AddComponent<PowerupBarView>();
  view.timer = &timer;
  view.fill = &fill;
  view.name = &OutlinedLabel(nameObject, "", Theme::BodySize);
  // Starts switched off; PowerupTimerActivate turns the object on while a power-up is counting and
  // off again afterwards.
  timerObject.SetActive(false);
}
