/*
 * Builds the gacha panel's object tree in code and hands the parts it will drive to
 * GachaPurchasePanel and to the first GachaPieceButton. The order of building matters: later
 * siblings lie over earlier ones, so the doors follow the piece and the board follows the machine.
 * The coin bar comes before the piece because the piece's coin storm needs it as a target. The
 * root sleeps during the work, is woken once when the tree is complete, and is left inactive.
 */
#include "screens/gacha/GachaLayout.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/PuzzleBoard.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObserverText.h"
#include "screens/gacha/GachaPieceButton.h"
#include "screens/gacha/GachaPurchasePanel.h"
#include "screens/kit/MenuIcons.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"
#include "screens/menu/LevelUpBurst.h"
#include "screens/puzzle/PuzzleLayout.h"

namespace {

using engine::SceneObject;
using namespace UiKit;

constexpr engine::Vector2 MachineSize{960.0f, 720.0f};
constexpr float MachineY = -230.0f;
constexpr engine::Vector2 PieceSize{380.0f, 480.0f};
// A piece 380 wide centred at -215 reaches from -405 to -25. With its mirror image that leaves a
// gap of 50 in the middle and 75 to either side of the 960 wide machine.
constexpr float PieceX = -215.0f;  // the second piece stands mirrored at +215
constexpr float PictureSize = 270.0f;

/// One face-down piece: the card (back, face and duplicate marker, which the press
/// animation turns), and the holder the picture keeps to while the card goes.
void BuildPieceButton(SceneObject& o) {
  engine::RectTransform::Of(o).Place({0.5f, 0.5f}, {PieceX, 0.0f}, PieceSize);
  AnimatorOn(o, "GachaPiece.json");
  auto& button = o.AddComponent<GachaPieceButton>();
  SceneObject& card = Element("Card", o);
  engine::RectTransform::Of(card).Stretch();
  // First child of the card, so it lies under the back and the face, and 14 lower so its edge
  // shows below them.
  SceneObject& shadow = Placed("Shadow", card, {0.5f, 0.5f}, {0.0f, -14.0f}, PieceSize);
  Card(shadow, engine::Color(0.0f, 0.0f, 0.0f, 0.25f), 44.0f);

  SceneObject& back = Element("Back", card);
  engine::RectTransform::Of(back).Stretch();
  Card(back, Theme::Calm, 44.0f);
  // 40 smaller in both directions, which leaves a rim of 20 of the back's colour all round.
  SceneObject& inlay = Placed("Inlay", back, {0.5f, 0.5f}, {0.0f, 0.0f}, PieceSize - engine::Vector2(40.0f, 40.0f));
  Card(inlay, engine::Color::FromBytes(120, 184, 240), 32.0f);
  SceneObject& mark = Placed("Mark", back, {0.5f, 0.5f}, {0.0f, 30.0f}, {300.0f, 300.0f});
  Icon(mark, MenuIcons::PieceCount, 190.0f).SetShadow(true, Theme::TextShadow, {0.0f, 6.0f});
  SceneObject& question = Placed("Question", back, {0.5f, 0.5f}, {0.0f, -160.0f}, {300.0f, 110.0f});
  OutlinedLabel(question, "?", Theme::TitleSize);
  // Back and face fill the same card. SetPieceEnabled shows one and hides the other, and the
  // button's OnEnable starts with the back.
  button.disabledPiece = &back;

  SceneObject& face = Element("Face", card);
  engine::RectTransform::Of(face).Stretch();
  Card(face, Theme::Paper, 44.0f);
  // The copy is a hidden record of the picture's resting place. ResetPiece reads parent, anchors,
  // size, rotation and scale from it after the picture has flown off, so the copy and the picture
  // must be given the same placement and tilt here.
  SceneObject& copy = Placed("PieceCopy", face, {0.5f, 0.5f}, {0.0f, 45.0f}, {PictureSize, PictureSize});
  copy.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -6.0f});
  SceneObject& picture = Placed("PiecePicture", face, {0.5f, 0.5f}, {0.0f, 45.0f}, {PictureSize, PictureSize});
  picture.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -6.0f});
  button.pieceImage = &Card(picture, Theme::White, 20.0f);
  copy.SetActive(false);
  button.pieceTransformCopy = &engine::RectTransform::Of(copy);
  SceneObject& name = Placed("CharacterName", face, {0.5f, 0.0f}, {0.0f, 70.0f}, {PieceSize.x - 30.0f, 80.0f});
  button.characterText = &Label(name, "", Theme::BodySize, Theme::Ink);
  button.enabledPiece = &face;

  // Hung on the card's top edge and 30 wider than it, so it sticks out 15 on both sides. It is
  // built switched on; the button's OnEnable hides it until a duplicate is revealed.
  SceneObject& duplicate = Placed("Duplicate", card, {0.5f, 1.0f}, {0.0f, -20.0f}, {PieceSize.x + 30.0f, 96.0f});
  Card(duplicate, Theme::Berry, 48.0f);
  SceneObject& duplicateText = Element("Label", duplicate);
  engine::RectTransform::Of(duplicateText).Stretch();
  Localize(Label(duplicateText, "", Theme::SmallSize, Theme::White), "Gacha/Duplicate")
      .SetShadow(true, Theme::PillShadow, {0.0f, 3.0f});
  // A child of the marker, so switching `duplicateObject` shows or hides the refund with it.
  SceneObject& refund = Placed("Refund", duplicate, {0.5f, 0.0f}, {0.0f, -44.0f}, {260.0f, 70.0f});
  Card(refund, Theme::Ink, 35.0f);
  SceneObject& refundText = Element("Label", refund);
  engine::RectTransform::Of(refundText).Stretch();
  Label(refundText, "+25 " + IconTag("Coin"), Theme::SmallSize, Theme::White);
  button.duplicateObject = &duplicate;

  // A child of the button's root rather than of the card, so a picture moved here no longer
  // follows the card's own movement.
  SceneObject& slideOut = Element("SlideOut", o);
  engine::RectTransform::Of(slideOut).Stretch();
  slideOut.ReserveChildren(1);  // the piece's picture, moved here as the button goes
  button.slideOutTransform = &engine::RectTransform::Of(slideOut);
}

/// The sliding door of the machine on one side (-1 left, +1 right).
void BuildDoor(const char* name, SceneObject& machine, float side) {
  const float width = MachineSize.x * 0.5f;
  // For the left door: width 480, centre at -240, so it covers -480 to 0 and meets the right door
  // exactly at the middle.
  SceneObject& door = Placed(name, machine, {0.5f, 0.5f}, {side * width * 0.5f, 0.0f}, {width, MachineSize.y});
  Card(door, Theme::DoorColour, 0.0f);
  // The strip is 20 wide and centred 10 inside the door's inner edge: 240 - 10 = 230 on the left
  // door, so it covers 220 to 240 and ends flush.
  SceneObject& edge =
      Placed("Edge", door, {0.5f, 0.5f}, {-side * (width * 0.5f - 10.0f), 0.0f}, {20.0f, MachineSize.y});
  Card(edge, engine::Color::FromBytes(226, 164, 40), 0.0f);
  SceneObject& star = Placed("Star", door, {0.5f, 0.5f}, {-side * 60.0f, 40.0f}, {220.0f, 220.0f});
  Icon(star, MenuIcons::StarOn, 150.0f).SetShadow(true, Theme::TextShadow, {0.0f, 5.0f});
  SceneObject& handle =
      Placed("Handle", door, {0.5f, 0.5f}, {-side * (width * 0.5f - 50.0f), -120.0f}, {22.0f, 130.0f});
  Card(handle, Theme::Ink.WithAlpha(0.55f), 11.0f);
}

}  // namespace

void BuildGachaPanel(SceneObject& ui) {
  SceneObject& o = Element("GachaPurchasePanel", ui);
  o.SetActive(false);  // built asleep, so it wakes with its settings in place
  engine::RectTransform::Of(o).Stretch();
  o.AddComponent<engine::CanvasGroup>();
  auto& animator = AnimatorOn(o, "GachaPanel.json");
  auto& panel = o.AddComponent<GachaPurchasePanel>();
  panel.animator = &animator;

  // the garage stays behind, dimmed
  SceneObject& backdrop = Element("Backdrop", o);
  engine::RectTransform::Of(backdrop).Stretch();
  Card(backdrop, Theme::Night.WithAlpha(0.72f), 0.0f);

  // ---- top bar: back, title, coins ----
  SceneObject& backArea = Element("BackArea", o);
  engine::RectTransform::Of(backArea).Stretch();
  // A group of its own lets the back button be controlled apart from the rest of the panel; the
  // buy area has one for the same reason.
  backArea.AddComponent<engine::CanvasGroup>();
  panel.backButton =
      &IconButton("GachaBackButton", backArea, {0.0f, 1.0f}, {110.0f, -100.0f}, Theme::Calm, MenuIcons::Left);
  SceneObject& coins = CoinBar("GachaCoinBar", "GachaCoins", o);
  panel.coinsText = &coins.AddComponent<ObserverText>();
  SceneObject& title = Placed("GachaTitle", o, {0.5f, 1.0f}, {0.0f, -235.0f}, {1000.0f, 120.0f});
  Localize(OutlinedLabel(title, "", Theme::TitleSize), "Gacha/Title");

  // ---- the prize machine: the pieces behind two sliding doors ----
  SceneObject& frame =
      Placed("MachineFrame", o, {0.5f, 0.5f}, {0.0f, MachineY}, MachineSize + engine::Vector2(40.0f, 40.0f));
  Card(frame, Theme::Paper, Theme::CardRadius);
  SceneObject& machine = Placed("Machine", o, {0.5f, 0.5f}, {0.0f, MachineY}, MachineSize);
  Card(machine, Theme::PaperShade, Theme::CardRadius - 20.0f);
  // Clips the pieces and the doors to the machine, so a door sliding outwards vanishes at its edge
  // instead of crossing the screen.
  machine.AddComponent<engine::RectMask>();
  SceneObject& first = SceneObject::CreateTemplate("Piece1", BuildPieceButton, &machine);
  first.SetActive(true);
  // Only the first slot is filled here. The second button is made when the panel wakes, so the
  // settings of this one have to be complete before the wake at the end.
  panel.pieceButtons[0] = first.GetComponent<GachaPieceButton>();
  panel.pieceButtons[0]->coinStormTarget = &engine::RectTransform::Of(coins);
  BuildDoor("LeftDoor", machine, -1.0f);
  BuildDoor("RightDoor", machine, 1.0f);
  SceneObject& intro =
      Placed("IntroText", o, {0.5f, 0.5f}, {0.0f, MachineY + MachineSize.y * 0.5f + 90.0f}, {1000.0f, 90.0f});
  Localize(OutlinedLabel(intro, "", Theme::BodySize), "Gacha/Intro");
  // Stands exactly where the intro text does, at -230 + 360 + 90 = 220, so only one of the two
  // should be showing at a time. The intro is the one left on.
  SceneObject& tap =
      Placed("TapText", o, {0.5f, 0.5f}, {0.0f, MachineY + MachineSize.y * 0.5f + 90.0f}, {1000.0f, 90.0f});
  Localize(OutlinedLabel(tap, "", Theme::BodySize), "Gacha/TapPieces");
  tap.SetActive(false);

  // ---- the board the new pieces land on (waits off screen, over the machine) ----
  SceneObject& board = Placed("GachaBoard", o, {0.5f, 0.5f}, {0.0f, 370.0f}, {660.0f, 660.0f});
  BuildPuzzleBoardItem(board);
  // The board component sits somewhere inside the item just built, so this lookup has to follow
  // BuildPuzzleBoardItem.
  panel.puzzle = board.GetComponentInChildren<PuzzleBoard>(true);
  panel.puzzleCard = &engine::RectTransform::Of(board);
  // Shares the board's centre (0, 370) and is built after it, so the stars appear over the board.
  SceneObject& burst = Placed("UnlockBurst", o, {0.5f, 0.5f}, {0.0f, 370.0f}, {100.0f, 100.0f});
  for (int i = 0; i < 10; ++i) {
    SceneObject& star = Placed("Star", burst, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
    // Even stars get an icon of 76 and odd ones 50, five of each, all starting from the burst's
    // centre.
    Icon(star, MenuIcons::StarOn, i % 2 == 0 ? 76.0f : 50.0f);
  }
  auto& burstGroup = burst.AddComponent<engine::CanvasGroup>();
  // The stars are decoration: touches must pass through them to whatever lies below.
  burstGroup.SetBlocksRaycasts(false);
  burst.AddComponent<LevelUpBurst>().group = &burstGroup;
  // Left off because switching it on is what plays it; PlayUnlockEffect does that when a piece
  // lands.
  burst.SetActive(false);
  panel.pieceButtons[0]->unlockEffect = &burst;

  // ---- buy: 100 coins ----
  SceneObject& buyArea = Element("BuyArea", o);
  engine::RectTransform::Of(buyArea).Stretch();
  buyArea.AddComponent<engine::CanvasGroup>();
  SceneObject& face = PillFace("GachaBuyButton", buyArea, {0.0f, -820.0f}, {600.0f, 150.0f}, Theme::Accent);
  panel.purchaseButton = &face.AddComponent<BetterButton>();
  // Label and price share the 600 wide pill: the label's box runs from -275 to 85 and the price's
  // from 70 to 270, both inside -300 to 300.
  SceneObject& label = Placed("Label", face, {0.5f, 0.5f}, {-95.0f, 0.0f}, {360.0f, 120.0f});
  Localize(Label(label, "", Theme::ButtonTextSize, Theme::White), "Gacha/Buy")
      .SetShadow(true, Theme::PillShadow, {0.0f, 4.0f});
  SceneObject& price = Placed("Price", face, {0.5f, 0.5f}, {170.0f, 0.0f}, {200.0f, 100.0f});
  Card(price, engine::Color(0.0f, 0.0f, 0.0f, 0.18f), 50.0f);
  SceneObject& priceText = Element("Label", price);
  engine::RectTransform::Of(priceText).Stretch();
  // The price is written once, while building, from the panel's own Price(), so the label starts
  // from the same number the panel reports.
  Label(priceText, IconTag("Coin") + " " + std::to_string(GachaPurchasePanel::Price()), Theme::BodySize, Theme::White)
      .SetShadow(true, Theme::PillShadow, {0.0f, 3.0f});
  // Woken once now, while the scene is built: the second piece button is made here
  // rather than in the middle of play.
  o.SetActive(true);
  // Parts added after this pair of calls would miss the first wake, so the pair stays last.
  o.SetActive(false);
}
