/*
 * Builds the main menu's object tree and hands its pieces to MainMenuPanel as plain pointers;
 * click handlers are attached later, in the panel's Subscribe. Texts and icons that depend on the
 * selected car start with provisional content and are filled in by CarChanged. The car strip needs
 * its steps in order: first item, scroll controller on a switched-off object, its fields, then
 * switching on and populating. The whole panel is switched off at the end.
 */
#include "screens/menu/MainMenuLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/CarContent.h"
#include "progression/CharacterState.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObserverText.h"
#include "screens/framework/StarRating.h"
#include "screens/kit/MenuIcons.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"
#include "screens/menu/CarItemView.h"
#include "screens/menu/LevelUpBurst.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/menu/CharacterScrollController.h"
#include "screens/menu/MainMenuPanel.h"

namespace {

using engine::SceneObject;
using namespace UiKit;

// Four items and three gaps take 4 * 240 + 3 * 36 = 1068 units, which just fits the strip's width
// of 1080.
constexpr float ItemSize = 240.0f;
constexpr float ItemSpacing = 36.0f;
constexpr int StarSlots = 7;

/// One car of the strip: shadow, frame, portrait and padlock.
void BuildCarItem(SceneObject& item) {
  engine::RectTransform::Of(item).SetSizeDelta({ItemSize, ItemSize});
  auto& state = item.AddComponent<CharacterState>();
  // CarContent and CarItemView get the same CharacterState, so the state behind the item is the
  // one that is drawn.
  item.AddComponent<CarContent>().SetCharacterState(&state);
  auto& view = item.AddComponent<CarItemView>();
  view.state = &state;
  // As large as the item but 12 units lower, so it shows as a rim along the bottom edge.
  SceneObject& shadow = Placed("Shadow", item, {0.5f, 0.5f}, {0.0f, -12.0f}, {ItemSize, ItemSize});
  Card(shadow, engine::Color(0.0f, 0.0f, 0.0f, 0.28f), 52.0f);
  view.shadow = &shadow;
  SceneObject& frame = Element("Frame", item);
  engine::RectTransform::Of(frame).Stretch();
  // This colour lasts only until CarItemView applies the state's outline colour in its update.
  view.frame = &Card(frame, Theme::Locked, 52.0f);
  // 28 units smaller than the item, which leaves 14 units of frame on each side.
  SceneObject& portrait = Placed("Portrait", item, {0.5f, 0.5f}, {0.0f, 0.0f}, {ItemSize - 28.0f, ItemSize - 28.0f});
  view.portrait = &Card(portrait, Theme::White, 40.0f);
  SceneObject& padlock = Placed("Padlock", item, {1.0f, 0.0f}, {-10.0f, 10.0f}, {96.0f, 96.0f});
  Card(padlock, engine::Color(0.16f, 0.14f, 0.24f, 0.85f), 48.0f);
  // A child of the padlock plate, so switching the plate on or off takes the glyph with it.
  SceneObject& glyph = Element("Icon", padlock);
  engine::RectTransform::Of(glyph).Stretch();
  Icon(glyph, MenuIcons::Padlock, 52.0f);
  view.padlock = &padlock;
}

/// A pill with a boost's icon and value; returns its object.
SceneObject& BoostPill(const char* name, SceneObject& parent, float x, engine::Text*& icon, engine::Text*& value) {
  SceneObject& pill = Placed(name, parent, {0.5f, 0.5f}, {x, 0.0f}, {330.0f, 104.0f});
  // Half the height of 104, which makes the ends full semicircles.
  Card(pill, Theme::PaperShade, 52.0f);
  SceneObject& iconObject = Placed("Image", pill, {0.0f, 0.5f}, {62.0f, 0.0f}, {90.0f, 90.0f});
  icon = &Icon(iconObject, "Bolt", 62.0f);
  SceneObject& text = Placed("Value", pill, {0.0f, 0.5f}, {210.0f, 0.0f}, {200.0f, 90.0f});
  value = &Label(text, "", Theme::HeadingSize, Theme::Ink);
  return pill;
}

}  // namespace

void BuildMainMenu(SceneObject& ui) {
  SceneObject& o = PanelRoot("MainMenuPanel", ui);
  auto& menu = o.AddComponent<MainMenuPanel>();

  // ---- top bar: boost info, settings, coins ----
  menu.boostInfoButton =
      &IconButton("BoostInfoButton", o, {0.0f, 1.0f}, {110.0f, -100.0f}, Theme::Calm, MenuIcons::Info);
  menu.settingsButton =
      &IconButton("SettingsButton", o, {0.0f, 1.0f}, {260.0f, -100.0f}, Theme::Calm, MenuIcons::Settings);
  menu.coins = &CoinBar("CoinBar", "Coins", o).AddComponent<ObserverText>();

  // ---- the car strip ----
  SceneObject& view = Placed("CarStrip", o, {0.5f, 0.5f}, {0.0f, -40.0f}, {1080.0f, 300.0f});
  view.AddComponent<engine::RectMask>();
  SceneObject& content = Element("Content", view);
  auto& contentRect = engine::RectTransform::Of(content);
  // Anchor and pivot at the left middle keep the first car in place while the content grows to the
  // right with each added item.
  contentRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  contentRect.SetPivot({0.0f, 0.5f});
  contentRect.SetSizeDelta({ItemSize, 300.0f});
  auto& layout = content.AddComponent<engine::HorizontalLayoutGroup>();
  layout.SetSpacing(ItemSpacing);
  layout.SetFitContentWidth(true);
  SceneObject& firstItem = SceneObject::CreateTemplate("CarItem", BuildCarItem, &content);
  // The template also serves as the first car of the strip, so it has to be visible.
  firstItem.SetActive(true);
  // the strip wakes with its settings in place
  view.SetActive(false);
  // Awake looks up the CarContent of contentItem; waking before that field is set would leave the
  // strip without its first item.
  auto& strip = view.AddComponent<CharacterScrollController>();
  strip.viewPort = &engine::RectTransform::Of(view);
  strip.content = &layout;
  strip.contentItem = &firstItem;
  // Awake runs here and registers the first item; populating earlier would clone an extra one for
  // index 0.
  view.SetActive(true);
  // Every car's item is made with the scene: made when the menu first shows, the whole
  // strip would land in one frame of play (after a tutorial's first runs).
  strip.PopulateItems();
  menu.characterScrollController = &strip;
  menu.leftNavigation =
      &IconButton("LeftNavigation", o, {0.5f, 0.5f}, {-470.0f, -40.0f}, Theme::Accent, MenuIcons::Left, 110.0f);
  menu.rightNavigation =
      &IconButton("RightNavigation", o, {0.5f, 0.5f}, {470.0f, -40.0f}, Theme::Accent, MenuIcons::Right, 110.0f);

  // ---- the details card ----
  SceneObject& card = Placed("Details", o, {0.5f, 0.0f}, {0.0f, 60.0f}, {1000.0f, 700.0f});
  Card(card, Theme::Paper, Theme::CardRadius);
  SceneObject& name = Placed("CarName", card, {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 100.0f});
  menu.carName = &Label(name, "", Theme::TitleSize, Theme::Ink);

  SceneObject& stars = Placed("Stars", card, {0.5f, 1.0f}, {0.0f, -150.0f}, {StarSlots * 80.0f, 70.0f});
  for (int i = 0; i < StarSlots; ++i) {
    // Positions run from 40 to 40 + 80 * 6 = 520 within the row's 560 units.
    SceneObject& slot = Placed("Slot", stars, {0.0f, 0.5f}, {40.0f + 80.0f * i, 0.0f}, {70.0f, 70.0f});
    SceneObject& off = Element("Off", slot);
    engine::RectTransform::Of(off).Stretch();
    Icon(off, MenuIcons::StarOff, 60.0f);
    SceneObject& on = Element("On", slot);
    engine::RectTransform::Of(on).Stretch();
    Icon(on, MenuIcons::StarOn, 60.0f);
  }
  menu.starRating = &stars.AddComponent<StarRating>();

  SceneObject& abilities = Placed("Abilities", card, {0.5f, 1.0f}, {0.0f, -240.0f}, {1000.0f, 110.0f});
  // Parent of both pills, so a locked car hides them with one switch.
  menu.abilities = &abilities;
  menu.activeBoost = &BoostPill("ActiveBoost", abilities, -240.0f, menu.activeBoostImage, menu.activeBoostText);
  menu.passiveBoost = &BoostPill("PassiveBoost", abilities, 120.0f, menu.passiveBoostImage, menu.passiveBoostText);

  // pieces owned, and the toggle between the garage and the puzzle view
  SceneObject& pieces = Placed("Pieces", card, {0.5f, 1.0f}, {-220.0f, -375.0f}, {420.0f, 104.0f});
  SceneObject& piecesIcon = Placed("PiecesIcon", pieces, {0.0f, 0.5f}, {45.0f, 0.0f}, {80.0f, 80.0f});
  Icon(piecesIcon, MenuIcons::PieceCount, 60.0f);
  SceneObject& pieceCount = Placed("PieceCount", pieces, {0.0f, 0.5f}, {145.0f, 0.0f}, {320.0f, 90.0f});
  menu.puzzlePieceCountText = &Label(pieceCount, "", Theme::HeadingSize, Theme::Ink);
  menu.puzzlePieceCountText->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
  engine::Text* toggleLabel = nullptr;
  BetterButton& toggle =
      Button("GaragePuzzleToggle", card, {0.5f, 1.0f}, {230.0f, -370.0f}, Theme::Calm, toggleLabel, {360.0f, 104.0f});
  menu.garagePuzzleToggleButton = &toggle;
  // Both looks fill the same button; MainMenuPanel shows or hides them as the view changes.
  SceneObject& puzzleLook = Element("PuzzleButton", toggle.GetSceneObject());
  engine::RectTransform::Of(puzzleLook).Stretch();
  Localize(Label(puzzleLook, "", Theme::BodySize, Theme::White), "Menu/Puzzle", IconTag(MenuIcons::Puzzle) + " ");
  SceneObject& garageLook = Element("GarageButton", toggle.GetSceneObject());
  engine::RectTransform::Of(garageLook).Stretch();
  Localize(Label(garageLook, "", Theme::BodySize, Theme::White), "Menu/Garage", IconTag(MenuIcons::Garage) + " ");
  menu.puzzleButton = &puzzleLook;
  menu.garageButton = &garageLook;

  // ---- Play ----
  engine::Text* playLabel = nullptr;
  BetterButton& play =
      Button("PlayButton", card, {0.5f, 0.0f}, {0.0f, 50.0f}, Theme::Accent, playLabel, {600.0f, 150.0f});
  Localize(*playLabel, "General/Play");
  playLabel->SetFontSize(Theme::TitleSize);
  // Shifted 50 units right: the text area spans 150 to 550 of the button's 600 units, leaving the
  // left part to the icon.
  engine::RectTransform::Of(playLabel->GetSceneObject()).Place({0.5f, 0.5f}, {50.0f, 0.0f}, {400.0f, 150.0f});
  SceneObject& playIcon = Placed("PlayIcon", play.GetSceneObject(), {0.0f, 0.5f}, {120.0f, 0.0f}, {100.0f, 100.0f});
  Icon(playIcon, MenuIcons::Play, 64.0f);
  // Same spot as the play icon; SetPlayIcon shows exactly one of the two.
  SceneObject& lockedIcon =
      Placed("LockedIcon", play.GetSceneObject(), {0.0f, 0.5f}, {120.0f, 0.0f}, {100.0f, 100.0f});
  Icon(lockedIcon, MenuIcons::Padlock, 64.0f);
  play.SetPulsing(true);
  menu.playButton = &play;
  menu.playIcon = &playIcon;
  menu.lockedIcon = &lockedIcon;

  // the burst over the strip when a car levels up
  SceneObject& burst = Placed("LevelUpEffect", o, {0.5f, 0.5f}, {0.0f, -40.0f}, {100.0f, 100.0f});
  for (int i = 0; i < 12; ++i) {
    SceneObject& star = Placed("Star", burst, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
    // Even stars are the large ones, matching LevelUpBurst, which sends even children the full
    // distance and odd ones 0.7 of it.
    Icon(star, MenuIcons::StarOn, i % 2 == 0 ? 80.0f : 54.0f);
  }
  auto& burstGroup = burst.AddComponent<engine::CanvasGroup>();
  // The burst lies over the strip, so it must let clicks and touches through.
  burstGroup.SetBlocksRaycasts(false);
  burst.AddComponent<LevelUpBurst>().group = &burstGroup;
  // Still switched on here; MainMenuPanel::Start turns it off.
  menu.levelUpParticleEffect = &burst;
  // Done last, because the strip above has to wake under an active panel.
  o.SetActive(false);
}
