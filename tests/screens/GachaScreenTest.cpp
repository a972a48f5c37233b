// The gacha screen in the shipped Main scene, played with taps: the buy button pays and
// draws, the two pieces are revealed in tap order, duplicates pay back, new pieces land
// on their boards, and the doors lead back to the menu, which reveals what was unlocked.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "progression/CharacterObject.h"
#include "progression/GachaManager.h"
#include "progression/GaragePlayer.h"
#include "progression/GarageScene.h"
#include "progression/PlayerManager.h"
#include "progression/Puzzle.h"
#include "progression/PuzzleBoard.h"
#include "progression/PuzzlePieceMode.h"
#include "screens/framework/BetterButton.h"
#include "screens/gacha/GachaPieceButton.h"
#include "screens/kit/CoinStorm.h"
#include "screens/gacha/GachaPurchasePanel.h"
#include "screens/menu/MainMenuPanel.h"
#include "tests/screens/MenuSceneFixture.h"
#include "world/Game.h"

namespace {

class GachaScreen : public screenstest::MenuScene {
 protected:
  GachaPurchasePanel& Gacha() { return *PanelManager::Instance()->GetPanel<GachaPurchasePanel>(); }
  GachaPieceButton& PieceButton(int i) { return *Gacha().pieceButtons[i]; }
  PlayerManager& Player() { return *PlayerManager::Instance(); }
  GachaManager& Draws() { return *GachaManager::Instance(); }

  /// The screen opened over the menu with `coins` in the purse.
  void Open(int coins) {
    Player().PlayerCoins().SetValue(coins);
    PanelManager::Instance()->ShowPanel<GachaPurchasePanel>();
    run.Step(20);
    ASSERT_EQ(Active<GachaPurchasePanel>(), &Gacha());
  }
  /// A tap on `element`'s centre, then `settle` frames.
  void Tap(engine::SceneObject& element, int settle = 2) {
    const engine::Vector2 at = ScreenPoint(element);
    Pointer(PointerStep::Move, at);
    Pointer(PointerStep::Down, at);
    Pointer(PointerStep::Up, at);
    run.Step(settle);
  }
  void Buy() { Tap(Gacha().purchaseButton->GetSceneObject(), 70); }  // the doors open
  /// Taps both pieces (`secondFirst`: the right one first) and lets each flip end.
  void RevealBoth(bool secondFirst = false) {
    Tap(PieceButton(secondFirst ? 1 : 0).GetSceneObject(), 40);
    Tap(PieceButton(secondFirst ? 0 : 1).GetSceneObject(), 40);
  }
  /// Frames until `done` holds (at most `limit`), calling `watch` on each.
  bool RunUntil(const std::function<bool()>& done, int limit = 900, const std::function<void()>& watch = {}) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      run.Step(1);
      if (watch) watch();
    }
    return done();
  }
  bool ScreenClosed() { return !Gacha().IsBeingPresented() && Active<MainMenuPanel>() != nullptr; }

  /// Counts the times the board slides onto the screen while the visit runs to its end.
  int SlideInsUntilClosed() {
    int slideIns = 0;
    bool shown = false;
    const auto watch = [&] {
      const float pivot = Gacha().puzzleCard->Pivot().x;
      const bool nowShown = pivot > 0.45f && pivot < 0.55f;
      if (nowShown && !shown) ++slideIns;
      if (pivot < -1.4f || pivot > 2.4f) shown = false;
      else if (nowShown) shown = true;
    };
    EXPECT_TRUE(RunUntil([this] { return ScreenClosed(); }, 900, watch)) << "the screen should close by itself";
    return slideIns;
  }
  /// A locked car with a puzzle of 4 pieces, owning `owned` of them.
  CharacterObject& LockedSmallCar(int owned) {
    for (CharacterObject* c : Characters().Characters()) {
      if (c->IsUnlocked() || c->PiecesRequired() != 4 || c->IsBonusCharacter()) continue;
      c->CurrentPieces().SetValue((1 << owned) - 1);
      return *c;
    }
    ADD_FAILURE() << "no locked four-piece car";
    return *Characters().Characters().front();
  }
  void ForceDrawsOnto(CharacterObject& car) {
    Draws().ConfigureForFTU(&car);
    Draws().UpdateCharacters();
  }
};

TEST_F(GachaScreen, TwoDuplicatesPayTwoRefundsShowNoBoardAndCloseAfterSlidingAway) {
  // With every car at the top level every piece is a duplicate.
  for (CharacterObject* c : Characters().Characters()) {
    c->SetLevel(CharacterObject::MaxLevel);
    c->CurrentPieces().SetValue(static_cast<int>(c->CompletePiecesMask()));
  }
  Draws().UpdateCharacters();
  Open(300);
  std::vector<int> counter;
  Gacha().FakeCoins().AddObserver(this, [this, &counter] { counter.push_back(Gacha().FakeCoins().Value()); });
  Buy();
  ASSERT_EQ(Gacha().Pieces().size(), 2u);
  EXPECT_EQ(Player().PlayerCoins().Value(), 250) << "paid 100, both refunds credited with the draw";
  std::size_t coinsInFlight = 0;
  const auto countCoins = [&] {
    engine::SceneObject& storm = CoinStorm::Instance()->GetSceneObject();
    std::size_t flying = 0;
    for (std::size_t i = 0; i < storm.ChildCount(); ++i) flying += storm.Child(i).ActiveSelf() ? 1 : 0;
    coinsInFlight = std::max(coinsInFlight, flying);
  };
  Tap(PieceButton(0).GetSceneObject(), 1);
  EXPECT_TRUE(RunUntil([this] { return PieceButton(0).State() == GachaButtonState::Revealed; }, 300, countCoins));
  EXPECT_GE(coinsInFlight, static_cast<std::size_t>(CoinStorm::CoinsFor(25))) << "the first refund's storm";
  coinsInFlight = 0;
  Tap(PieceButton(1).GetSceneObject(), 1);
  EXPECT_TRUE(RunUntil([this] { return Gacha().State() == GachaButtonState::Revealed; }, 300, countCoins));
  EXPECT_GE(coinsInFlight, static_cast<std::size_t>(CoinStorm::CoinsFor(25))) << "the second refund's storm";
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(PieceButton(i).Info()->IsDuplicate());
    EXPECT_TRUE(PieceButton(i).duplicateObject->ActiveSelf()) << "the duplicate marker of piece " << i;
  }
  EXPECT_EQ(SlideInsUntilClosed(), 0) << "no board for duplicates";
  EXPECT_EQ(counter, (std::vector<int>{200, 225, 250})) << "the counter drops by the price, then two refunds";
  Gacha().FakeCoins().RemoveObserver(this);
}

TEST_F(GachaScreen, TwoPiecesOfOnePuzzleShareOneBoardVisit) {
  CharacterObject& car = LockedSmallCar(0);
  ForceDrawsOnto(car);
  std::vector<std::string> triggers;
  Game::Instance()->OnTutorialTrigger.AddListener(
      this, [&triggers](FTUTriggers t) { triggers.emplace_back(FTUTriggerName(t)); });
  Open(100);
  Buy();
  const auto& pieces = Gacha().Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  ASSERT_TRUE(GachaPurchasePanel::CanSharePuzzle(pieces[0], pieces[1]));
  RevealBoth();
  EXPECT_EQ(triggers, (std::vector<std::string>{"BuyGacha", "GachaPieceButtonPressed", "GachaPieceButtonPressed"}))
      << "the tutorial hears of the purchase and each tap";
  Game::Instance()->OnTutorialTrigger.RemoveListener(this);
  EXPECT_EQ(SlideInsUntilClosed(), 1);
  EXPECT_EQ(Gacha().puzzle->ActiveCharacter(), &car);
  EXPECT_EQ(car.CurrentPieceCount(), 2) << "both pieces kept";
  EXPECT_EQ(Player().PlayerCoins().Value(), 0);
}

// The tapped order decides which piece a button shows: the right one tapped first gets
// the first drawn piece. That piece completes the puzzle: the board shows it full, and
// back on the menu the car is revealed.
TEST_F(GachaScreen, TheFirstTappedButtonGetsTheFirstPieceAndACompletedPuzzleIsRevealedOnTheMenu) {
  CharacterObject& car = LockedSmallCar(3);
  ForceDrawsOnto(car);
  Open(150);
  Buy();
  ASSERT_EQ(Gacha().Pieces().size(), 2u);
  EXPECT_EQ(Gacha().Pieces()[0].unlockType, GachaPieceUnlockType::UnlockCar);
  RevealBoth(/*secondFirst=*/true);
  ASSERT_NE(PieceButton(1).Info(), nullptr);
  EXPECT_EQ(PieceButton(1).Info()->unlockType, GachaPieceUnlockType::UnlockCar) << "right button, first piece";
  EXPECT_EQ(PieceButton(0).Info()->pieceNumber, Gacha().Pieces()[1].pieceNumber);

  bool sawFullBoard = false;
  const auto watch = [&] {
    const PuzzleBoard& board = *Gacha().puzzle;
    const float pivot = Gacha().puzzleCard->Pivot().x;
    if (board.ActiveCharacter() != &car || !board.ActiveBoard() || pivot < 0.4f || pivot > 0.6f) return;
    int owned = 0;
    for (const PuzzlePieceMode* slot : board.ActiveBoard()->PuzzlePieces()) owned += slot->locked ? 0 : 1;
    sawFullBoard = sawFullBoard || owned == 4;
  };
  ASSERT_TRUE(RunUntil([this] { return ScreenClosed(); }, 900, watch));
  EXPECT_TRUE(sawFullBoard);
  MainMenuPanel& menu = *PanelManager::Instance()->GetPanel<MainMenuPanel>();
  EXPECT_TRUE(menu.IsScrollingToCharacter()) << "the menu reveals the unlocked car";
  EXPECT_TRUE(RunUntil([&] { return !menu.IsScrollingToCharacter(); }, 1200));
  EXPECT_EQ(Characters().SelectedCharacter(), &car);
  EXPECT_TRUE(car.IsUnlocked());
}

// The shipped screen authors one piece button; the second is its mirror image.
TEST_F(GachaScreen, TheSecondPieceButtonIsTheFirstMirrored) {
  Open(0);
  engine::SceneObject& first = PieceButton(0).GetSceneObject();
  engine::SceneObject& second = PieceButton(1).GetSceneObject();
  EXPECT_EQ(second.Name(), "Piece2");
  EXPECT_EQ(second.Parent(), first.Parent());
  EXPECT_EQ(second.SiblingIndex(), first.SiblingIndex() + 1);
  const auto a = engine::RectTransform::Of(first).AnchoredPosition();
  const auto b = engine::RectTransform::Of(second).AnchoredPosition();
  EXPECT_FLOAT_EQ(b.x, -a.x);
  EXPECT_FLOAT_EQ(b.y, a.y);
  EXPECT_NE(a.x, 0.0f);
  EXPECT_GT(engine::RectTransform::Of(second).Rect().Center().x, engine::RectTransform::Of(first).Rect().Center().x);
}

TEST_F(GachaScreen, BelowThePriceTheBuyIsRefusedAndTheBackKeyIsIgnored) {
  Open(99);
  Buy();
  EXPECT_EQ(Player().PlayerCoins().Value(), 99);
  EXPECT_TRUE(Gacha().Pieces().empty());
  EXPECT_TRUE(Gacha().purchaseButton->Interactable()) << "the player may come back with more coins";
  Tap(PieceButton(0).GetSceneObject(), 40);
  EXPECT_EQ(PieceButton(0).Info(), nullptr) << "no piece to reveal before a purchase";
  Key(engine::KeyCode::Escape, 30);
  EXPECT_EQ(Active<GachaPurchasePanel>(), &Gacha()) << "the back key does nothing here";
  // The back button leaves, and the car the garage hid comes back with the menu.
  Tap(Gacha().backButton->GetSceneObject(), 30);
  EXPECT_EQ(Active<MainMenuPanel>(), PanelManager::Instance()->GetPanel<MainMenuPanel>());
  EXPECT_NE(GarageScene::Instance()->garagePlayerInstance->Rig(), nullptr);
}

}  // namespace
