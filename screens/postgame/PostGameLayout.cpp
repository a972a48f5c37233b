/*
 * Builds the post-game screen as a tree of scene objects and hands the parts that change at run
 * time to the components that drive them. BuildPostGamePanel makes the root and its PostGamePanel
 * first, then the coin bar, score row, gift cell, garage cell and Play button, storing pointers in
 * the panel as it goes. The two cells share CellCard for their frame and ContentGroup for their
 * alternative contents, whose animators are collected in the cell's contentGroups. No game values
 * are read here: texts start as placeholders, and the panel is left switched off until it is
 * shown.
 */
#include "screens/postgame/PostGameLayout.h"

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObserverText.h"
#include "screens/kit/MenuIcons.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"
#include "screens/postgame/PostGameGarageCell.h"
#include "screens/postgame/PostGameGiftCell.h"
#include "screens/postgame/PostGamePanel.h"

namespace {

using engine::SceneObject;
using namespace UiKit;

constexpr std::string_view GiftIcon = "Icon_Gift";
constexpr std::string_view ClockIcon = "Icon_Clock";
constexpr float RowWidth = 960.0f;
// The cells stand at y -750 and -1090, 340 apart, so a height of 300 leaves a gap of 40. A taller
// cell needs those offsets moved as well.
constexpr float CellHeight = 300.0f;

/// A row that animates in by its bar index: fading (canvas group first, so it takes
/// "alpha") and sliding, its look kept while the screen is away so the next opening
/// replays it from the start.
engine::Animator& RowAnimator(SceneObject& row) {
  row.AddComponent<engine::CanvasGroup>();
  // Keeping the state on disable has to go with a fresh "Show" trigger at each opening, which
  // PostGamePanel::OnEnable sends together with "BarIndex".
  engine::Animator& animator = AnimatorOn(row, "PostGameRow.json");
  animator.SetKeepStateOnDisable(true);
  return animator;
}

/// One content group of a cell over `area` of the cell; its elements go under the
/// returned "Content", which is off while the group is hidden.
SceneObject& ContentGroup(std::string_view name, SceneObject& cell, engine::Vector2 position, engine::Vector2 size,
                          std::vector<engine::Animator*>& groups) {
  SceneObject& group = Placed(name, cell, {0.0f, 0.0f}, position, size);
  // The pivot moves to the middle so that scaling or turning the group works around its centre.
  // The position is shifted by half the size to keep the group over the same area: for position
  // (260, 30) and size (660, 160) the centre lands at (590, 110).
  engine::RectTransform::Of(group).SetPivot({0.5f, 0.5f});
  engine::RectTransform::Of(group).SetAnchoredPosition(position + size * 0.5f);
  group.AddComponent<engine::CanvasGroup>();
  engine::Animator& animator = AnimatorOn(group, "PostGameGroup.json");
  animator.SetKeepStateOnDisable(true);
  // The vector holds plain pointers to animators that live on the group objects. The order of the
  // ContentGroup calls is the order of the entries, so adding or swapping a group shifts the
  // indices of the others.
  groups.push_back(&animator);
  SceneObject& content = Element("Content", group);
  engine::RectTransform::Of(content).Stretch();
  // Only the inner "Content" is switched off. The group object with the animator stays active, so
  // it can still take triggers while its content is hidden.
  content.SetActive(false);
  return content;
}

/// A cell's card: the round badge with its icon and the title.
SceneObject& CellCard(std::string_view name, SceneObject& parent, float y, const engine::Color& badgeColour,
                      std::string_view icon, std::string_view titleTerm) {
  SceneObject& cell = Placed(name, parent, {0.5f, 1.0f}, {0.0f, y}, {RowWidth, CellHeight});
  // Off while it is put together: the screen switches its cells on as it opens.
  cell.SetActive(false);
  RowAnimator(cell);
  Card(cell, Theme::Paper, Theme::CardRadius);
  SceneObject& badge = Placed("Badge", cell, {0.0f, 0.5f}, {40.0f, 0.0f}, {180.0f, 180.0f});
  // A radius of 90 is half of the 180 square, which rounds the badge into a circle.
  Card(badge, badgeColour, 90.0f);
  SceneObject& glyph = Element("Icon", badge);
  engine::RectTransform::Of(glyph).Stretch();
  Icon(glyph, icon, 96.0f).SetShadow(true, Theme::TextShadow, {0.0f, 4.0f});
  // The badge ends at 40 + 180 = 220, and the title starts 40 further on at 260. Its 660 width
  // ends at 920, leaving the same 40 at the right edge of the 960 row.
  SceneObject& title = Placed("Title", cell, {0.0f, 1.0f}, {260.0f, -30.0f}, {660.0f, 80.0f});
  Localize(Label(title, "", Theme::HeadingSize, Theme::Ink), titleTerm)
      .SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  return cell;
}

// Makes a label that fills its parent, so the parent's size decides the text box. The caller gets
// the text itself and can keep its address or pass it on to Localize.
engine::Text& LeftLabel(std::string_view name, SceneObject& parent, float size, const engine::Color& colour) {
  SceneObject& o = Element(name, parent);
  engine::RectTransform::Of(o).Stretch();
  engine::Text& text = Label(o, "", size, colour);
  text.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  return text;
}

// Builds the score row and stores its animator and both number texts in the panel. The row is not
// part of panel.cells: it always shows, and the panel animates it separately with bar index 0.
void BuildScoreRow(SceneObject& o, PostGamePanel& panel) {
  SceneObject& row = Placed("ScoreRow", o, {0.5f, 1.0f}, {0.0f, -270.0f}, {RowWidth, 420.0f});
  panel.scoreRowAnimator = &RowAnimator(row);
  Card(row, Theme::Paper, Theme::CardRadius);
  SceneObject& caption = Placed("Caption", row, {0.5f, 1.0f}, {0.0f, -40.0f}, {800.0f, 70.0f});
  Localize(Label(caption, "", Theme::BodySize, Theme::Muted), "PostGame/Score");
  SceneObject& score = Placed("Score", row, {0.5f, 0.5f}, {0.0f, 10.0f}, {880.0f, 200.0f});
  panel.scoreText = &Label(score, "0", 190.0f, Theme::Ink);
  SceneObject& bestBand = Placed("BestBand", row, {0.5f, 0.0f}, {0.0f, 40.0f}, {520.0f, 90.0f});
  // Half of the 90 height as radius gives the band fully round ends.
  Card(bestBand, Theme::Gold, 45.0f);
  SceneObject& best = Element("BestScore", bestBand);
  engine::RectTransform::Of(best).Stretch();
  // This text and the "0" above are placeholders that PostGamePanel::OnEnable overwrites. It
  // writes the "BEST " prefix itself, so a change of wording has to be made there too.
  panel.bestScoreText = &Label(best, "BEST 0", Theme::BodySize, Theme::Ink);
}

// Builds the free-gift cell with three alternative contents over the same area. CellCard returns
// the cell switched off, so the component's fields are filled in before the panel first shows the
// cell.
PostGameGiftCell& BuildGiftCell(SceneObject& o) {
  SceneObject& cell = CellCard("GiftCell", o, -750.0f, Theme::Berry, GiftIcon, "PostGame/FreeGift");
  auto& gift = cell.AddComponent<PostGameGiftCell>();
  const engine::Vector2 area{260.0f, 30.0f}, size{660.0f, 160.0f};

  // The groups enter contentGroups in the order available (0), waiting (1), received (2).
  SceneObject& ready = ContentGroup("GiftAvailable", cell, area, size, gift.contentGroups);
  gift.claimButton = &PillButton("ClaimGiftButton", ready, {-130.0f, 0.0f}, {400.0f, 130.0f}, Theme::Mint,
                                 "PostGame/Claim", Theme::ButtonTextSize);

  SceneObject& waiting = ContentGroup("WaitingOnGift", cell, area, size, gift.contentGroups);
  SceneObject& clock = Placed("Clock", waiting, {0.0f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f});
  Label(clock, IconTag(ClockIcon), Theme::HeadingSize, Theme::Muted);
  // The clock takes 70 units and a gap of 20 follows, so the countdown starts at 90. Its 570 width
  // then fills the rest of the 660 group.
  SceneObject& countdown = Placed("Countdown", waiting, {0.0f, 0.5f}, {90.0f, 0.0f}, {570.0f, 120.0f});
  gift.waitTimeText = &LeftLabel("WaitTime", countdown, Theme::HeadingSize, Theme::Ink);

  SceneObject& received = ContentGroup("ReceivedGift", cell, area, size, gift.contentGroups);
  gift.rewardText = &LeftLabel("Reward", received, Theme::HeadingSize, Theme::Ink);
  return gift;
}

// Builds the garage cell, with a text that depends on the cell's state and a button beside it.
PostGameGarageCell& BuildGarageCell(SceneObject& o) {
  SceneObject& cell = CellCard("GarageCell", o, -1090.0f, Theme::Calm, MenuIcons::Garage, "Menu/Garage");
  auto& garage = cell.AddComponent<PostGameGarageCell>();
  // The content is narrower than the gift cell's to leave room for the button: it ends at 260 +
  // 360 = 620, which is where the 300 wide slot begins, 40 in from the right edge (960 - 40 -
  // 300).
  const engine::Vector2 area{260.0f, 30.0f}, size{360.0f, 160.0f};

  // The order here is ready (0), then coins needed (1).
  SceneObject& ready = ContentGroup("GarageReady", cell, area, size, garage.contentGroups);
  Localize(LeftLabel("ReadyText", ready, Theme::ButtonTextSize, Theme::Mint), "PostGame/DrawReady");

  SceneObject& needCoins = ContentGroup("GarageNeedCoins", cell, area, size, garage.contentGroups);
  garage.coinsRequiredText = &LeftLabel("CoinsRequired", needCoins, Theme::HeadingSize, Theme::Ink);

  // The button hangs on the cell and not in a content group, so it stays in place whichever of the
  // two texts is showing.
  SceneObject& buttonSlot = Placed("ButtonSlot", cell, {1.0f, 0.0f}, {-40.0f, 45.0f}, {300.0f, 130.0f});
  garage.garageButton = &PillButton("PostGameGarageButton", buttonSlot, {0.0f, 0.0f}, {300.0f, 130.0f}, Theme::Calm,
                                    "PostGame/OpenGarage", Theme::ButtonTextSize);
  return garage;
}

}  // namespace

void BuildPostGamePanel(SceneObject& ui) {
  // Both glyphs are registered before the cells are built, because the gift badge and the clock
  // label refer to them by name.
  engine::SpriteRegistry::RegisterGlyph(std::string(GiftIcon), U'\uf06b', Theme::White);
  engine::SpriteRegistry::RegisterGlyph(std::string(ClockIcon), U'\uf017', Theme::Muted);

  SceneObject& o = PanelRoot("PostGamePanel", ui);
  o.AddComponent<engine::Image>().SetColor(Theme::Dim);
  auto& panel = o.AddComponent<PostGamePanel>();

  // ---- the coin counter, where gifts fly to ----
  SceneObject& coins = CoinBar("PostGameCoinBar", "Coins", o);
  // counts up while a gift's coins fly in, also over a paused game
  coins.AddComponent<ObserverText>("{PlayerManager.PlayerCoins}", ObserverText::TextChangeStyle::TweenUnscaled);
  // CoinBar returns the object that carries the counter text, while coin storms are aimed at the
  // bar around it, hence the parent.
  panel.coinBar = coins.Parent();

  BuildScoreRow(o, panel);
  // The order of these two calls is the order in which the panel numbers the rows: gift 1, garage
  // 2. It has to match their places on the screen, or the rows would animate out of turn.
  panel.cells.push_back(&BuildGiftCell(o));
  panel.cells.push_back(&BuildGarageCell(o));

  // ---- Play ----
  engine::Text* playLabel = nullptr;
  // Button hands its label back through playLabel, which is null until then, so the label can be
  // localized and resized only after this call.
  panel.playButton =
      &Button("PostGamePlayButton", o, {0.5f, 0.0f}, {0.0f, 200.0f}, Theme::Accent, playLabel, {640.0f, 160.0f});
  Localize(*playLabel, "General/Play", IconTag(MenuIcons::Play) + " ");
  playLabel->SetFontSize(Theme::TitleSize);
  o.SetActive(false);
}
