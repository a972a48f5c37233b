#pragma once
// GachaPurchasePanel: the gacha screen. The buy button pays 100 coins and draws two
// pieces at once (saved whole before anything is shown); the doors open on two face-down
// pieces that the player taps in any order, the first tapped getting the first drawn
// piece. Duplicates pay their refund as a coin storm. Once both are revealed the buttons
// slide away, each new piece flies into its car's puzzle board (one board visit for
// pieces that continue the same puzzle), and the doors take the player back to the main
// menu, which then reveals every car the draw unlocked or levelled up. The coin counter
// follows the story of the draw, not the live balance. The back key does nothing here.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Observable.h"
#include "progression/GachaPieceUnlockInfo.h"
#include "screens/framework/Panel.h"
#include "screens/gacha/GachaPieceButton.h"

class BetterButton;
class ObserverText;
class PuzzleBoard;
namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

class GachaPurchasePanel : public Panel {
 public:
  // ---- scene settings ----
  GachaPieceButton* pieceButtons[2] = {nullptr, nullptr};  ///< a missing second is cloned from the first
  BetterButton* purchaseButton = nullptr;
  BetterButton* backButton = nullptr;
  engine::Animator* animator = nullptr;
  PuzzleBoard* puzzle = nullptr;
  ObserverText* coinsText = nullptr;
  engine::RectTransform* puzzleCard = nullptr;  ///< the board's card, which slides in and out

  /// Coins one draw costs, as the buy button shows it.
  static int Price();

  void OnShow() override;
  void OnHide() override;
  /// The device's back key is ignored: tapping the pieces is the only way on.
  void OnBackButtonPressed() override {}

  /// The counter jumps to the live balance; later changes count up or down on real time.
  void ResetCoinsText();
  void SetCoinsText(int value) { fakeCoins.SetValue(value); }
  /// The back button: leaves before a purchase, the garage car back in its place.
  void BackPressed();
  /// Pays and draws; refused (nothing happens) below the price.
  void PurchasePressed();
  /// The next drawn piece for the tapped `button` (null when none is left).
  const GachaPieceUnlockInfo* GetInfoForPieceButtonPressed(GachaPieceButton& button);
  /// A button moved on: acts when the slower of the two reaches a new state.
  void PieceButtonStateChanged();
  void HidePieces();
  /// Can the board stay on screen from `previous` to `next` (the same puzzle, continued).
  static bool CanSharePuzzle(const GachaPieceUnlockInfo& previous, const GachaPieceUnlockInfo& next);
  void SetPreviousPuzzleState(const GachaPieceUnlockInfo& info);
  void SetAppliedPuzzleState(const GachaPieceUnlockInfo& info);
  /// The landing: each new piece flies to its board, which slides in and out.
  void SlidePiecesToPuzzzles();
  /// The doors close over the screen; Finish runs while they are shut.
  void MainMenu();
  /// Closes the screen, brings the garage car back and queues the menu's reveals.
  void Finish();
  void PlayDoorOpenSFX();
  /// A duplicate's 25-coin refund flying from `button` to `target` (the counter by default).
  void RunRefundStorm(GachaPieceButton& button, engine::RectTransform* target, std::function<void()> done);

  const std::vector<GachaPieceUnlockInfo>& Pieces() const { return pieces; }
  GachaButtonState State() const { return state; }
  Observable<int>& FakeCoins() { return fakeCoins; }

  void Awake() override;
  bool OnAnimationEvent(std::string_view name) override;

 private:
  GachaPieceButton* ButtonFor(std::size_t pieceIndex) const;
  void MirrorFirstPieceButton();

  std::vector<GachaPieceUnlockInfo> pieces;
  std::vector<GachaPieceButton*> owners;  // the button each piece went to, in draw order
  std::vector<std::size_t> landing;       // the new pieces, in draw order
  static constexpr std::size_t DrawRoom = 8;
  std::size_t currentPieceIndex = 0;
  GachaButtonState state = GachaButtonState::None;
  engine::RectTransform* puzzleTransform = nullptr;
  Observable<int> fakeCoins{0};
};
