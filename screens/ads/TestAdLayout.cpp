#include "screens/ads/TestAdLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ads/TestAdPanel.h"
#include "screens/framework/BetterButton.h"
#include "screens/kit/MenuIcons.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using UiKit::Box;
using UiKit::PlacedLabel;

constexpr float BarWidth = 760.0f;

// The ad's picture: a sunny street with a coin, the kind of thing an ad would show.
void Picture(SceneObject& card) {
  // Each box hangs from its top edge, this far below the card's top.
  Box("Sky", card, {0.5f, 1.0f}, {0.0f, -230.0f}, {840.0f, 330.0f}, Color::FromBytes(120, 190, 250), 40.0f);
  Box("Street", card, {0.5f, 1.0f}, {0.0f, -540.0f}, {840.0f, 200.0f}, Color::FromBytes(58, 56, 92), 40.0f);
  for (int i = 0; i < 4; ++i)
    Box("Dash", card, {0.5f, 1.0f}, {-300.0f + i * 200.0f, -627.0f}, {110.0f, 26.0f}, Color::FromBytes(255, 214, 90),
        13.0f);
  Box("CoinRim", card, {0.5f, 1.0f}, {0.0f, -270.0f}, {230.0f, 230.0f}, Color::FromBytes(230, 160, 30), 115.0f);
  Box("Coin", card, {0.5f, 1.0f}, {0.0f, -282.0f}, {184.0f, 184.0f}, Theme::Gold, 92.0f);
  PlacedLabel("CoinMark", card, {0.5f, 1.0f}, {0.0f, -282.0f}, {184.0f, 184.0f}, "100", 70.0f,
              Color::FromBytes(150, 90, 10));
}

}  // namespace

SceneObject& BuildTestAdPanel(SceneObject& ui) {
  SceneObject& root = UiKit::PanelRoot("TestAdPanel", ui);
  root.AddComponent<engine::Image>().SetColor(Theme::Night);  // takes every touch: the game is covered

  // The badge that says what this is, and the close box.
  Box("Badge", root, {0.0f, 1.0f}, {190.0f, -110.0f}, {300.0f, 90.0f}, Theme::Gold, 45.0f);
  UiKit::Localize(
      PlacedLabel("BadgeText", root, {0.0f, 1.0f}, {190.0f, -110.0f}, {280.0f, 90.0f}, "", 46.0f, Theme::Ink),
      "Ads/TestAd/Badge");
  BetterButton& close =
      UiKit::IconButton("CloseButton", root, {1.0f, 1.0f}, {-120.0f, -110.0f}, Theme::Berry, MenuIcons::Close);

  engine::Image& card = Box("Card", root, {0.5f, 0.5f}, {0.0f, 20.0f}, {920.0f, 1420.0f}, Theme::Paper, 64.0f);
  SceneObject& c = card.GetSceneObject();
  UiKit::Localize(PlacedLabel("Title", c, {0.5f, 1.0f}, {0.0f, -100.0f}, {840.0f, 110.0f}, "", 76.0f, Theme::Ink),
                  "Ads/TestAd/Title");
  Picture(c);
  UiKit::Localize(PlacedLabel("Message", c, {0.5f, 1.0f}, {0.0f, -780.0f}, {800.0f, 200.0f}, "", 46.0f, Theme::Muted),
                  "Ads/TestAd/Message")
      .SetLineSpacing(1.2f);

  // The countdown: the seconds in a round badge, a line of text and a bar that fills.
  Box("Timer", c, {0.5f, 0.0f}, {0.0f, 220.0f}, {150.0f, 150.0f}, Theme::Accent, 75.0f);
  engine::Text& seconds =
      PlacedLabel("Seconds", c, {0.5f, 0.0f}, {0.0f, 220.0f}, {150.0f, 150.0f}, "", 80.0f, Theme::White);
  engine::Text& countdown =
      PlacedLabel("Countdown", c, {0.5f, 0.0f}, {0.0f, 110.0f}, {840.0f, 70.0f}, "", 46.0f, Theme::Ink);
  Box("Bar", c, {0.5f, 0.0f}, {0.0f, 50.0f}, {BarWidth, 28.0f}, Theme::PaperShade, 14.0f);
  engine::Image& fill = Box("Fill", c, {0.5f, 0.0f}, {-BarWidth * 0.5f, 50.0f}, {0.0f, 28.0f}, Theme::Mint, 14.0f);
  engine::RectTransform& fillRect = engine::RectTransform::Of(fill.GetSceneObject());
  fillRect.SetPivot({0.0f, 0.0f});  // grows to the right from the bar's left end

  // The panel wakes when its object turns active: with every field set.
  root.SetActive(false);
  auto& panel = root.AddComponent<TestAdPanel>();
  panel.countdownText = &countdown;
  panel.secondsText = &seconds;
  panel.progressFill = &fillRect;
  panel.progressWidth = BarWidth;
  panel.closeButton = &close;
  // Awake now (it listens for test ads); the panel manager hides it until one starts.
  root.SetActive(true);
  return root;
}
