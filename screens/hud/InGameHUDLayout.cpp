#include "screens/hud/InGameHUDLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObserverText.h"
#include "screens/hud/InGameHUDPanel.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"

void BuildInGameHUD(engine::SceneObject& ui) {
  using namespace UiKit;
  engine::SceneObject& o = PanelRoot("InGameHUDPanel", ui);
  auto& hud = o.AddComponent<InGameHUDPanel>();

  engine::SceneObject& score = Placed("Score", o, {0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 140.0f});
  OutlinedLabel(score, "0", Theme::ScoreSize).SetOutline(true, Theme::Ink, 6.0f);
  hud.scoreText = &score.AddComponent<ObserverText>();

  engine::SceneObject& coinIcon = Placed("CoinIcon", o, {1.0f, 1.0f}, {-300.0f, -230.0f}, {80.0f, 80.0f});
  OutlinedLabel(coinIcon, IconTag("Coin"), Theme::CounterSize);
  engine::SceneObject& coins = Placed("Coins", o, {1.0f, 1.0f}, {-40.0f, -230.0f}, {240.0f, 80.0f});
  OutlinedLabel(coins, "0", Theme::CounterSize)
      .SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  hud.coinText = &coins.AddComponent<ObserverText>();

}
