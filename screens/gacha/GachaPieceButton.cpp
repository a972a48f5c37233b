/*
 * Takes one drawn piece from flip to puzzle board. A tap fetches and copies the piece's info; the
 * animation events then call Reveal and Finish, and Finish leads, through the coin storm for a
 * duplicate, to FinishReveal. HideAndSlidePiece and SlidePieceToPuzzle are separate later steps
 * that rely on the stored info and on the picture having left the card. The panel is told after
 * the reveal and after the hiding, and OnEnable undoes everything for the next round.
 */
#include "screens/gacha/GachaPieceButton.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/CharacterObject.h"
#include "screens/gacha/GachaPurchasePanel.h"
#include "screens/puzzle/PuzzlePieceView.h"
#include "services/audio/BWAudioManager.h"
#include "world/Game.h"

namespace {

constexpr float RevealPause = 0.2f;        // between the flip's end and the next step
constexpr float SlideOutTime = 0.36f;      // the picture straightens up as the button goes
constexpr float SlideOutRest = 0.25f;      // ... and rests a moment
constexpr float DuplicateSlideOut = 0.5f;  // a duplicate only waits for its button to go

// Moves `child` under `parent` without a jump on screen: its centre stays where it was.
void Reparent(engine::SceneObject& child, engine::SceneObject& parent) {
  auto& rect = engine::RectTransform::Of(child);
  const engine::Vector2 centre = rect.Rect().Center();
  child.SetParent(&parent, false);
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(centre - engine::RectTransform::Of(parent).Rect().Center());
}

}  // namespace

void GachaPieceButton::Awake() {
  BetterButton::Awake();
  if (pieceImage) pieceTransform = &engine::RectTransform::Of(pieceImage->GetSceneObject());
}

void GachaPieceButton::OnEnable() {
  BetterButton::OnEnable();
  state = GachaButtonState::None;
  // From here Info() returns null again and Finish does nothing until the next accepted tap.
  hasInfo = false;
  SetPieceEnabled(false);
  SetInteractableSilently(true);
  if (duplicateObject) duplicateObject->SetActive(false);
  SetHidden(false);
  ResetPiece();
}

void GachaPieceButton::OnClick() {
  // Before the purchase there is no piece to take: the tap does nothing.
  const GachaPieceUnlockInfo* next = panel ? panel->GetInfoForPieceButtonPressed(*this) : nullptr;
  if (!next) return;
  BetterButton::OnClick();
  if (Game* game = Game::Instance()) game->OnTutorialTrigger.Invoke(FTUTriggers::GachaPieceButtonPressed);
  // One tap takes one piece; the button stays locked until OnEnable frees it.
  SetInteractableSilently(false);
  // Kept as a copy, so the later steps do not depend on the panel's pointer staying valid.
  info = *next;
  hasInfo = true;
  if (characterText && info.character) characterText->SetText(info.character->CharacterName());
  if (pieceImage && info.character) {
    int columns = 2, rows = 2;
    PuzzlePieceView::GridFor(info.character->PiecesRequired(), columns, rows);
    PuzzlePieceView::ShowPortraitPart(*pieceImage, *info.character, info.pieceNumber, columns, rows);
  }
}

bool GachaPieceButton::OnAnimationEvent(std::string_view name) {
  if (name == "Reveal") {
    Reveal();
    return true;
  }
  if (name == "Finish") {
    Finish();
    return true;
  }
  return false;
}

void GachaPieceButton::Finish() {
  if (!hasInfo) return;
  // The button may be gone when the delay ends. The handle then gives null and the callback does
  // nothing, where a captured `this` would dangle.
  const engine::Handle<GachaPieceButton> self(this);
  if (info.IsDuplicate()) {
    // The marker shows at once, the refund starts 0.2 s later, and FinishReveal waits for the
    // storm to end. A new piece goes to FinishReveal straight after the 0.2 s.
    ShowDuplicate();
    engine::Tweens::DelayedCall(
        RevealPause,
        [self] {
          if (GachaPieceButton* b = self.Get()) b->RunDuplicateCoinStorm();
        },
        true);
    return;
  }
  engine::Tweens::DelayedCall(
      RevealPause,
      [self] {
        if (GachaPieceButton* b = self.Get()) b->FinishReveal();
      },
      true);
}

void GachaPieceButton::SetPieceEnabled(bool enabled) {
  if (enabledPiece) enabledPiece->SetActive(enabled);
  if (disabledPiece) disabledPiece->SetActive(!enabled);
}

void GachaPieceButton::ResetPiece() {
  if (!pieceImage || !pieceTransformCopy) return;
  engine::SceneObject& picture = pieceImage->GetSceneObject();
  engine::SceneObject& copy = pieceTransformCopy->GetSceneObject();
  // A flight still under way would keep moving the picture after it has been put back.
  engine::Tweens::Kill(pieceTransform);
  // The picture may be under the slide-out holder or the puzzle board by now; the copy has stayed
  // on the face and knows the right parent.
  if (copy.Parent()) picture.SetParent(copy.Parent(), false);
  picture.SetSiblingIndex(0);
  // Anchors and pivot go first, because the anchored position and size that follow are measured
  // against them.
  pieceTransform->SetAnchors(pieceTransformCopy->AnchorMin(), pieceTransformCopy->AnchorMax());
  pieceTransform->SetPivot(pieceTransformCopy->Pivot());
  pieceTransform->SetAnchoredPosition(pieceTransformCopy->AnchoredPosition());
  pieceTransform->SetSizeDelta(pieceTransformCopy->SizeDelta());
  picture.GetTransform().SetLocalRotation(copy.GetTransform().LocalRotation());
  picture.GetTransform().SetLocalScale(copy.GetTransform().LocalScale());
  // FinishSlidePieceToPuzzle switched the picture off when it landed.
  picture.SetActive(true);
}

void GachaPieceButton::ShowDuplicate() {
  if (duplicateObject) duplicateObject->SetActive(true);
}

void GachaPieceButton::RunDuplicateCoinStorm() {
  if (panel) panel->SetCoinsText(info.afterCoins);
  const engine::Handle<GachaPieceButton> self(this);
  const auto done = [self] {
    if (GachaPieceButton* b = self.Get()) b->FinishReveal();
  };
  // Without a panel there is no storm to wait for, so the reveal ends at once instead of hanging.
  panel ? panel->RunRefundStorm(*this, coinStormTarget, done) : done();
}

void GachaPieceButton::FinishReveal() {
  state = GachaButtonState::Revealed;
  if (panel) panel->PieceButtonStateChanged();
}

void GachaPieceButton::HideAndSlidePiece() {
  SetHidden(true);
  const engine::Handle<GachaPieceButton> self(this);
  const auto finish = [self] {
    if (GachaPieceButton* b = self.Get()) b->FinishHideAndSlidePiece();
  };
  // Nothing flies in these cases, so the step only waits 0.5 s. Both paths end in
  // FinishHideAndSlidePiece, so the panel hears from the button either way. `pieceTransform` is
  // set from `pieceImage` alone, so this test covers the image too.
  if (!hasInfo || info.IsDuplicate() || !pieceTransform) {
    engine::Tweens::DelayedCall(DuplicateSlideOut, finish, true);
    return;
  }
  // Has to come before the tweens: the picture leaves the departing card, and position (0, 0) now
  // means the centre of the holder.
  SetPieceSlideOutParent();
  engine::Transform& turn = pieceImage->GetSceneObject().GetTransform();
  // Move, resize and turn run together for 0.36 s, then the picture rests for 0.25 s, so `finish`
  // comes after 0.61 s.
  engine::Tweens::NewSequence()
      .Append(pieceTransform->DoAnchorPos({0.0f, 0.0f}, SlideOutTime))
      .Join(pieceTransform->DoSizeDelta(BoardPieceSize(), SlideOutTime))
      .Join(engine::Tweens::LocalRotate(turn, {0.0f, 0.0f, 0.0f}, SlideOutTime))
      .AppendInterval(SlideOutRest)
      .AppendCallback(finish)
      .SetUpdate(true)
      .SetLink(GetSceneObject());
}

void GachaPieceButton::FinishHideAndSlidePiece() {
  state = GachaButtonState::Hidden;
  if (panel) panel->PieceButtonStateChanged();
}

void GachaPieceButton::SetPieceSlideOutParent() {
  if (pieceImage && slideOutTransform) Reparent(pieceImage->GetSceneObject(), slideOutTransform->GetSceneObject());
}

void GachaPieceButton::SlidePieceToPuzzle(engine::RectTransform& target, float duration) {
  if (!pieceImage) return;
  engine::SceneObject& picture = pieceImage->GetSceneObject();
  // The slot's anchored position is measured within the board, so the picture becomes a child of
  // the board before flying there.
  if (engine::SceneObject* board = target.GetSceneObject().Parent()) {
    Reparent(picture, *board);
    // The picture is already counted as a child, so the last index is ChildCount() - 1; there it
    // passes over the slots.
    picture.SetSiblingIndex(board->ChildCount() - 1);
  }
  const engine::Handle<GachaPieceButton> self(this);
  pieceTransform->DoAnchorPos(target.AnchoredPosition(), duration)
      .SetEase(engine::Ease::InBack)
      .SetUpdate(true)
      .OnComplete([self] {
        if (GachaPieceButton* b = self.Get()) b->FinishSlidePieceToPuzzle();
      });
}

void GachaPieceButton::FinishSlidePieceToPuzzle() {
  PlayUnlockEffect();
  if (puzzlePieceSlam) Brindlewick::BWAudioManager::Play(puzzlePieceSlam);
  else Brindlewick::BWAudioManager::Play("PanelClose", "Sounds");
  if (pieceImage) pieceImage->GetSceneObject().SetActive(false);  // the board's own slot shows it now
}

void GachaPieceButton::PlayUnlockEffect() {
  if (!unlockEffect) return;
  // Switching on an object that is already on would not restart the burst, so it goes off first.
  unlockEffect->SetActive(false);
  unlockEffect->SetActive(true);
}

engine::Vector2 GachaPieceButton::BoardPieceSize() const {
  // With no piece known the picture keeps its present size.
  if (!hasInfo || !info.character) return pieceTransform->SizeDelta();
  int columns = 2, rows = 2;
  PuzzlePieceView::GridFor(info.character->PiecesRequired(), columns, rows);
  // Cells are square and depend on the columns alone: a board 600 wide with 3 columns and a gap of
  // 10 would give 600 / 3 - 10 = 190.
  const float cell = PuzzlePieceView::BoardWidth / static_cast<float>(columns) - PuzzlePieceView::SlotGap;
  return {cell, cell};
}
