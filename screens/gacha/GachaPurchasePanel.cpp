/*
 * Carries one gacha purchase from payment to the return to the menu. PurchasePressed copies the
 * draw into pieces and triggers the purchase animation; GetInfoForPieceButtonPressed then hands
 * out the pieces and records in owners which button got which. PieceButtonStateChanged follows the
 * slower button, first hiding the pieces, then building the landing sequence, which ends in
 * MainMenu and Finish. The draw is cleared in OnShow, not on closing, because Finish still reads
 * pieces after Close. Delayed callbacks hold a Handle to the panel and do nothing once it is gone.
 */
#include "screens/gacha/GachaPurchasePanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BWLog.h"
#include "progression/CharacterManager.h"
#include "progression/GachaManager.h"
#include "progression/GarageScene.h"
#include "progression/PlayerManager.h"
#include "progression/PuzzleBoard.h"
#include "screens/framework/BetterButton.h"
#include "screens/framework/ObserverText.h"
#include "screens/framework/PanelManager.h"
#include "screens/framework/TransitionPanel.h"
#include "screens/kit/CoinStorm.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/puzzle/PuzzlePanel.h"
#include "services/audio/BWAudioManager.h"
#include "world/Game.h"

namespace {

// The landing sequence, in seconds of real time.
constexpr float BoardWaitingPivot = -1.5f;  // off screen to the right
// The card moves by its pivot, so distances count in card widths: its centre lies (0.5 - pivot)
// widths from the anchored point. 0.5 centres it, -1.5 puts it two widths to the right and 2.5 two
// widths to the left.
constexpr float BoardShownPivot = 0.5f;
constexpr float BoardGonePivot = 2.5f;  // off screen to the left
constexpr float BoardSlideTime = 0.32f;
constexpr float BoardSettle = 0.25f;
constexpr float PieceFlightTime = 0.22f;
constexpr float BoardPunchTime = 0.22f;
constexpr float BoardPunch = -0.4f;
constexpr float ApplySettle = 0.25f;
constexpr float BeforeMenu = 0.35f;
constexpr int RefundCoins = 25;

// Tweens only the pivot's x; y is read again at each step, so it keeps whatever value it has. The
// lambdas hold rect by reference, so it has to outlive the tween.
engine::TweenHandle PivotTo(engine::RectTransform& rect, float x, float duration, engine::Ease ease) {
  return engine::Tweens::To([&rect] { return rect.Pivot().x; },
                            [&rect](float v) {
                              rect.SetPivot({v, rect.Pivot().y});
                            },
                            x, duration)
      .SetEase(ease)
      .SetTarget(&rect);
}

}  // namespace

int GachaPurchasePanel::Price() { return PlayerManager::GachaCoinRequirement; }

void GachaPurchasePanel::Awake() {
  Panel::Awake();
  // A draw's lists get their room now, so a purchase in play copies into it.
  pieces.reserve(DrawRoom);
  owners.reserve(DrawRoom);
  landing.reserve(DrawRoom);
  puzzleTransform = puzzleCard;
  if (coinsText) coinsText->SetFormatString(fakeCoins);
  // The clone has to exist before the loop below, which gives each button its way back to this
  // panel.
  if (!pieceButtons[1]) MirrorFirstPieceButton();
  for (GachaPieceButton* button : pieceButtons)
    if (button) button->panel = this;
  const engine::Handle<GachaPurchasePanel> self(this);
  if (backButton)
    backButton->OnClickHandler().AddListener(this, [self] {
      if (GachaPurchasePanel* p = self.Get()) p->BackPressed();
    });
  if (purchaseButton)
    purchaseButton->OnClickHandler().AddListener(this, [self] {
      if (GachaPurchasePanel* p = self.Get()) p->PurchasePressed();
    });
}

// Fills the empty second slot with a clone of the first button, reflected across the anchor: an x
// of -200 becomes 200 while y stays. It gives up, leaving the slot null, when the first button is
// missing or has no builder to clone from; the other methods therefore check each slot for null.
void GachaPurchasePanel::MirrorFirstPieceButton() {
  GachaPieceButton* first = pieceButtons[0];
  if (!first) return;
  engine::SceneObject& original = first->GetSceneObject();
  if (!original.GetBuilder()) {
    Brindlewick::BWLog::LogError("The gacha screen's piece button " + original.Name() +
                                 " is not a template; no second button can be made from it");
    return;
  }
  engine::SceneObject& copy = engine::SceneObject::Instantiate(original, original.Parent());
  copy.SetName("Piece2");
  auto& from = engine::RectTransform::Of(original);
  auto& to = engine::RectTransform::Of(copy);
  to.SetAnchors(from.AnchorMin(), from.AnchorMax());
  to.SetPivot(from.Pivot());
  to.SetSizeDelta(from.SizeDelta());
  to.SetAnchoredPosition({-from.AnchoredPosition().x, from.AnchoredPosition().y});
  // Placed right after the original, so the two stay neighbours among the parent's children.
  copy.SetSiblingIndex(original.SiblingIndex() + 1);
  GachaPieceButton* second = copy.GetComponent<GachaPieceButton>();
  if (!second) return;
  // What lies outside the button is the screen's: the clone shares it.
  second->puzzlePieceSlam = first->puzzlePieceSlam;
  second->coinStormTarget = first->coinStormTarget;
  second->unlockEffect = first->unlockEffect;
  pieceButtons[1] = second;
}

// Makes the screen ready for a new purchase. state must go back to None, because
// PieceButtonStateChanged only ever moves it forward, and both buttons need enabling again after
// PurchasePressed switched them off.
void GachaPurchasePanel::OnShow() {
  state = GachaButtonState::None;
  pieces.clear();
  owners.clear();
  currentPieceIndex = 0;
  if (purchaseButton) purchaseButton->SetInteractableSilently(true);
  if (backButton) backButton->SetInteractableSilently(true);
  ResetCoinsText();
  if (puzzleTransform) puzzleTransform->SetPivot({BoardWaitingPivot, puzzleTransform->Pivot().y});
  if (PanelManager* panels = PanelManager::Instance())
    if (PuzzlePanel* view = panels->GetPanel<PuzzlePanel>(); view && view->IsBeingPresented()) view->Hide(false);
  if (GarageScene* garage = GarageScene::Instance()) garage->SetGaragePlayerVisible(false);
}

void GachaPurchasePanel::OnHide() {
  PanelManager* panels = PanelManager::Instance();
  MainMenuPanel* menu = panels ? panels->GetPanel<MainMenuPanel>() : nullptr;
  // The puzzle view comes back only where the menu had it open.
  if (menu && menu->PuzzleMode())
    if (PuzzlePanel* view = panels->GetPanel<PuzzlePanel>()) view->Show();
}

void GachaPurchasePanel::ResetCoinsText() {
  // The order matters: the style is Instant while the live balance is written and forced onto the
  // label, and only then does tweening come back. Otherwise the counter would visibly count from
  // the last draw's value.
  if (coinsText) coinsText->SetChangeStyle(ObserverText::TextChangeStyle::Instant);
  const PlayerManager* player = PlayerManager::Instance();
  fakeCoins.SetValue(player ? player->PlayerCoins().Value() : 0);
  if (coinsText) {
    coinsText->ForceUpdate();
    coinsText->SetChangeStyle(ObserverText::TextChangeStyle::TweenUnscaled);
  }
}

void GachaPurchasePanel::BackPressed() {
  // After a purchase the button is not interactable, so a late click cannot leave in the middle of
  // the reveal.
  if (backButton && !backButton->Interactable()) return;
  Close();
  if (GarageScene* garage = GarageScene::Instance()) garage->SwitchCharacter();
}

void GachaPurchasePanel::PurchasePressed() {
  if (purchaseButton && !purchaseButton->Interactable()) return;
  GachaManager* gacha = GachaManager::Instance();
  std::vector<GachaPieceUnlockInfo>* drawn = gacha ? gacha->PurchaseAndOpenGacha(2) : nullptr;
  // The refusal returns before anything on the screen has changed, so both buttons stay usable and
  // the player can try again.
  if (!drawn || drawn->empty()) {
    // Not enough coins: the counter nudges to say so, and nothing else happens.
    if (coinsText)
      engine::Tweens::PunchScale(coinsText->GetSceneObject().GetTransform(), {0.25f, 0.25f, 0.0f}, 0.3f)
          .SetUpdate(true);
    return;
  }
  pieces = *drawn;  // the manager reuses its list for the next draw
  // owners runs parallel to pieces: one slot for each drawn piece, null until a button claims it.
  owners.assign(pieces.size(), nullptr);
  currentPieceIndex = 0;
  if (Game* game = Game::Instance()) game->OnTutorialTrigger.Invoke(FTUTriggers::BuyGacha);
  // Starts the counter from the first piece's recorded amount instead of the live balance, which
  // the draw may already have changed.
  SetCoinsText(pieces.front().beforeCoins);
  if (animator) animator->SetTrigger("Purchase");
  if (purchaseButton) purchaseButton->SetInteractableSilently(false);
  if (backButton) backButton->SetInteractableSilently(false);
}

// Pieces go out in tap order. If the second button is tapped first, it gets pieces[0] and
// owners[0] points to it, so the landing can later find the button that holds a given piece. The
// returned pointer leads into pieces and holds only until the next purchase or OnShow replaces the
// list.
const GachaPieceUnlockInfo* GachaPurchasePanel::GetInfoForPieceButtonPressed(GachaPieceButton& button) {
  if (currentPieceIndex >= pieces.size()) return nullptr;
  owners[currentPieceIndex] = &button;
  return &pieces[currentPieceIndex++];
}

GachaPieceButton* GachaPurchasePanel::ButtonFor(std::size_t pieceIndex) const {
  return pieceIndex < owners.size() ? owners[pieceIndex] : nullptr;
}

// Takes the lowest state among the buttons and acts only when that minimum rises. With one button
// Revealed and the other still behind it, nothing happens; when the second reaches Revealed,
// HidePieces runs once. This relies on the GachaButtonState values being declared in order of
// progress.
void GachaPurchasePanel::PieceButtonStateChanged() {
  GachaButtonState slowest = GachaButtonState::Final;
  for (const GachaPieceButton* button : pieceButtons)
    if (button && static_cast<int>(button->State()) < static_cast<int>(slowest)) slowest = button->State();
  if (static_cast<int>(state) >= static_cast<int>(slowest)) return;
  // Stored before acting, so a button that reports back during the call is compared with the new
  // state and cannot start the same step twice.
  state = slowest;
  if (state == GachaButtonState::Revealed) HidePieces();
  else if (state == GachaButtonState::Hidden) SlidePiecesToPuzzzles();
}

void GachaPurchasePanel::HidePieces() {
  for (GachaPieceButton* button : pieceButtons)
    if (button) button->HideAndSlidePiece();
}

bool GachaPurchasePanel::CanSharePuzzle(const GachaPieceUnlockInfo& previous, const GachaPieceUnlockInfo& next) {
  // For example, if the previous piece takes the mask from 0011 to 0111, the next one can share
  // the board only if it is for the same character and starts from 0111.
  return previous.character == next.character && next.previousPiecesMask == previous.appliedPiecesMask;
}

void GachaPurchasePanel::SetPreviousPuzzleState(const GachaPieceUnlockInfo& info) {
  if (puzzle && info.character) puzzle->Initialise(*info.character, info.previousPiecesMask);
}

void GachaPurchasePanel::SetAppliedPuzzleState(const GachaPieceUnlockInfo& info) {
  if (puzzle && info.character) puzzle->Initialise(*info.character, info.appliedPiecesMask);
}

// Builds the whole landing as one sequence up front; the callbacks run later, as it plays. If
// every piece is a duplicate, or the board is not set, no board steps are added and only the short
// wait before the menu remains.
void GachaPurchasePanel::SlidePiecesToPuzzzles() {
  // Holds indices into pieces, not copies, because the callbacks need the same index to look up
  // the owner.
  landing.clear();
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (!pieces[i].IsDuplicate()) landing.push_back(i);
  const engine::Handle<GachaPurchasePanel> self(this);
  engine::Sequence sequence = engine::Tweens::NewSequence();
  if (puzzleTransform) puzzleTransform->SetPivot({BoardWaitingPivot, puzzleTransform->Pivot().y});
  for (std::size_t k = 0; k < landing.size() && puzzleTransform && puzzle; ++k) {
    const std::size_t index = landing[k];
    const GachaPieceUnlockInfo& piece = pieces[index];
    // Two pieces on one puzzle give continues = false, true and staysFor = true, false: one slide
    // in, two landings, one slide out. Pieces for different puzzles give false throughout, so each
    // has its own visit.
    const bool continues = k > 0 && CanSharePuzzle(pieces[landing[k - 1]], piece);
    const bool staysFor = k + 1 < landing.size() && CanSharePuzzle(piece, pieces[landing[k + 1]]);
    if (!continues) {
      sequence = sequence
                     .AppendCallback([self, index] {
                       GachaPurchasePanel* p = self.Get();
                       if (!p) return;
                       // The board is filled with its earlier pieces while still off screen, so
                       // the change of puzzle is not seen.
                       p->SetPreviousPuzzleState(p->pieces[index]);
                       // every board comes in from the same side, also after one went out
                       p->puzzleTransform->SetPivot({BoardWaitingPivot, p->puzzleTransform->Pivot().y});
                     })
                     .Append(PivotTo(*puzzleTransform, BoardShownPivot, BoardSlideTime, engine::Ease::OutBack))
                     .AppendInterval(BoardSettle);
    }
    sequence = sequence
                   .AppendCallback([self, index] {
                     // The flight runs alongside the interval that follows, which has the same
                     // length. Without a button or slot the flight is skipped, but the piece is
                     // still applied when the interval ends.
                     GachaPurchasePanel* p = self.Get();
                     GachaPieceButton* button = p ? p->ButtonFor(index) : nullptr;
                     engine::Transform* slot =
                         p ? p->puzzle->GetPuzzlePieceTransform(p->pieces[index].pieceNumber) : nullptr;
                     if (button && slot)
                       button->SlidePieceToPuzzle(engine::RectTransform::Of(slot->Owner()), PieceFlightTime);
                   })
                   .AppendInterval(PieceFlightTime)
                   .AppendCallback([self, index] {
                     // Redraws the board with the new piece in its mask at the moment the flight
                     // time is over.
                     if (GachaPurchasePanel* p = self.Get()) p->SetAppliedPuzzleState(p->pieces[index]);
                   })
                   .Append(engine::Tweens::PunchScale(puzzleTransform->GetSceneObject().GetTransform(),
                                                      {BoardPunch, BoardPunch, BoardPunch}, BoardPunchTime, 10, 1.0f))
                   .AppendInterval(ApplySettle - BoardPunchTime);
    // One piece alone takes 0.32 + 0.25 + 0.22 + 0.22 + 0.03 + 0.32 = 1.36 s from slide in to
    // slide out.
    if (!staysFor)
      sequence = sequence.Append(PivotTo(*puzzleTransform, BoardGonePivot, BoardSlideTime, engine::Ease::InBack));
  }
  sequence.AppendInterval(BeforeMenu)
      .AppendCallback([self] {
        if (GachaPurchasePanel* p = self.Get()) p->MainMenu();
      })
      .SetUpdate(true)
      .SetLink(GetSceneObject());
}

void GachaPurchasePanel::MainMenu() {
  const engine::Handle<GachaPurchasePanel> self(this);
  const auto finish = [self] {
    if (GachaPurchasePanel* p = self.Get()) p->Finish();
  };
  // Without a transition panel the screen still has to be left, so finish runs at once.
  if (TransitionPanel* doors = TransitionPanel::Instance()) doors->Show(finish);
  else finish();
}

void GachaPurchasePanel::Finish() {
  Close();
  if (GarageScene* garage = GarageScene::Instance()) garage->SwitchCharacter();
  PanelManager* panels = PanelManager::Instance();
  MainMenuPanel* menu = panels ? panels->GetPanel<MainMenuPanel>() : nullptr;
  if (!menu) return;
  // Goes through the pieces in draw order and passes on only those that unlocked or levelled up a
  // car; other pieces leave the menu where it is.
  for (const GachaPieceUnlockInfo& piece : pieces)
    if (piece.character &&
        (piece.unlockType == GachaPieceUnlockType::LevelUpCar || piece.unlockType == GachaPieceUnlockType::UnlockCar))
      menu->ScrollToCharacter(*piece.character);
}

void GachaPurchasePanel::PlayDoorOpenSFX() { Brindlewick::BWAudioManager::Play("DoorOpen", "Sounds"); }

// Returns true only for the one event handled here, so the caller can tell that other names were
// not taken.
bool GachaPurchasePanel::OnAnimationEvent(std::string_view name) {
  if (name != "PlayDoorOpenSFX") return false;
  PlayDoorOpenSFX();
  return true;
}

void GachaPurchasePanel::RunRefundStorm(GachaPieceButton& button, engine::RectTransform* target,
                                        std::function<void()> done) {
  CoinStorm* storm = CoinStorm::Instance();
  // An explicit target wins, then the coin counter; with neither there is nowhere to fly to and
  // the storm is skipped.
  engine::SceneObject* end = target ? &target->GetSceneObject() : coinsText ? &coinsText->GetSceneObject() : nullptr;
  if (!storm || !end) {
    // No storm in this scene: the refund is already counted, the reveal goes on.
    if (done) done();
    return;
  }
  storm->RunCoinStorm(RefundCoins, button.GetSceneObject(), *end, std::move(done), false);
}
