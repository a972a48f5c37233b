#pragma once
// GachaPieceButton: one face-down piece on the gacha screen. A tap takes the next drawn
// piece from the screen and plays the flip (its "Reveal" event turns the card face up,
// its "Finish" event ends the reveal: a duplicate shows its marker and pays its refund
// as a coin storm first). Afterwards the button slides away and the piece picture flies
// to its slot on the puzzle board.
#include <string_view>

#include "progression/GachaPieceUnlockInfo.h"
#include "screens/framework/BetterButton.h"

class GachaPurchasePanel;
namespace engine {
class AudioClip;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

/// How far a piece button (or the slowest of them) has got.
enum class GachaButtonState : int { None = 0, Revealed = 1, Hidden = 2, Final = 3 };

class GachaPieceButton : public BetterButton {
 public:
  // ---- scene settings ----
  engine::AudioClip* puzzlePieceSlam = nullptr;  ///< null: the "Sounds" bank's thud
  engine::SceneObject* disabledPiece = nullptr;
  engine::SceneObject* enabledPiece = nullptr;
  engine::SceneObject* duplicateObject = nullptr;
  engine::Text* characterText = nullptr;
  engine::Image* pieceImage = nullptr;
  engine::RectTransform* pieceTransformCopy = nullptr;
  engine::RectTransform* slideOutTransform = nullptr;
  engine::RectTransform* coinStormTarget = nullptr;
  engine::SceneObject* unlockEffect = nullptr;  ///< a burst that plays each time it is switched on
  GachaPurchasePanel* panel = nullptr;

  GachaButtonState State() const { return state; }
  /// The piece this button revealed (null before its tap).
  const GachaPieceUnlockInfo* Info() const { return hasInfo ? &info : nullptr; }
  engine::RectTransform* PieceTransform() const { return pieceTransform; }

  void OnClick() override;
  /// The flip shows the face: the character's name and the piece picture.
  void Reveal() { SetPieceEnabled(true); }
  /// The flip ended: a duplicate shows its marker and pays; then the reveal ends.
  void Finish();
  void SetPieceEnabled(bool enabled);
  /// Puts the piece picture back where it was authored, under the button.
  void ResetPiece();
  void ShowDuplicate();
  void RunDuplicateCoinStorm();
  void FinishReveal();
  /// The button slides away; a new piece's picture stays and straightens up.
  void HideAndSlidePiece();
  void FinishHideAndSlidePiece();
  void SetPieceSlideOutParent();
  /// The picture flies to `target` (a slot of the puzzle board) in `duration` seconds.
  void SlidePieceToPuzzle(engine::RectTransform& target, float duration);
  void FinishSlidePieceToPuzzle();
  void PlayUnlockEffect();

  void Awake() override;
  void OnEnable() override;
  bool OnAnimationEvent(std::string_view name) override;

 private:
  /// The size the picture has on the board: one cell of its puzzle's grid.
  engine::Vector2 BoardPieceSize() const;

  engine::RectTransform* pieceTransform = nullptr;
  GachaPieceUnlockInfo info;
  bool hasInfo = false;
  GachaButtonState state = GachaButtonState::None;
};
