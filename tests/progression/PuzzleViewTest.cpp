// The puzzle boards and the car list items: which board shows, which slots are locked,
// and how a list item looks locked, unlocked and selected.
#include "progression/CarContent.h"
#include "progression/CharacterState.h"
#include "progression/Puzzle.h"
#include "progression/PuzzleBoard.h"
#include "progression/PuzzlePieceMode.h"
#include "tests/progression/ProgressionFixture.h"

namespace {

// A board with the four layouts, each with as many slots as its name says; each slot
// has a locked and an unlocked look and a drop shadow.
PuzzleBoard& BuildBoard() {
  engine::SceneObject& root = engine::SceneObject::Create("PuzzleBoard");
  for (auto [name, slots] : {std::pair{"2x1", 2}, std::pair{"2x2", 4}, std::pair{"3x3", 9}, std::pair{"4x4", 16}}) {
    engine::SceneObject& layout = engine::SceneObject::Create(name, &root);
    for (int i = 0; i < slots; ++i) {
      engine::SceneObject& slot = engine::SceneObject::Create("Piece" + std::to_string(i), &layout);
      engine::SceneObject::Create("Locked", &slot);
      engine::SceneObject& unlocked = engine::SceneObject::Create("Unlocked", &slot);
      engine::SceneObject::Create(PuzzlePieceMode::DropShadowName, &unlocked);
      // Each component goes on after the objects beneath it exist: the slot's children before
      // PuzzlePieceMode, the slots before Puzzle, the layouts before PuzzleBoard. A component that
      // looks for its children when it is added therefore finds them in place.
      slot.AddComponent<PuzzlePieceMode>();
    }
    layout.AddComponent<Puzzle>();
  }
  return root.AddComponent<PuzzleBoard>();
}

}  // namespace

TEST_F(ProgressionTest, BoardShowsTheLayoutOfThePuzzleInUseWithOwnedPiecesUnlocked) {
  StartManagers();
  PuzzleBoard& board = BuildBoard();
  CharacterObject& bumble = Character("Bumble");
  // One bit per slot, the lowest bit being slot 0. Bits 0, 2 and 8 are set (1 + 4 + 256 = 261), so
  // three of the nine slots must come out unlocked and the other six locked.
  bumble.CurrentPieces().SetValue(0b100000101);
  board.Initialise(bumble);
  ASSERT_NE(board.ActiveBoard(), nullptr);
  EXPECT_EQ(board.ActiveBoard()->GetSceneObject().Name(), "3x3");
  for (Puzzle* layout : board.Boards())
    EXPECT_EQ(layout->GetSceneObject().ActiveSelf(), layout == board.ActiveBoard());
  EXPECT_FLOAT_EQ(board.BoardHeight(), board.defaultHeight);
  const auto& slots = board.ActiveBoard()->PuzzlePieces();
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(slots[static_cast<std::size_t>(i)]->locked, !(i == 0 || i == 2 || i == 8)) << i;
    EXPECT_EQ(slots[static_cast<std::size_t>(i)]->Sprite(), bumble.PieceSprites()[static_cast<std::size_t>(i)]);
  }
  // The locked flags and sprites are checked straight after Initialise, the Locked and Unlocked
  // objects only after a frame, so their switch may wait for that step.
  world->StepFrames(1);
  EXPECT_FALSE(slots[0]->LockedState()->ActiveSelf());
  EXPECT_TRUE(slots[0]->UnlockedState()->ActiveSelf());
  EXPECT_TRUE(slots[1]->LockedState()->ActiveSelf());
  EXPECT_EQ(board.GetPuzzlePieceTransform(8), &slots[8]->GetTransform());

  // The tutorial puzzle uses the short 2x1 board; a completed view fills it.
  board.ShowAsCompleted(Character("Pip"));
  EXPECT_EQ(board.ActiveBoard()->GetSceneObject().Name(), "2x1");
  EXPECT_FLOAT_EQ(board.BoardHeight(), board.FTUHeight);
  // This test gives Pip no pieces, so both slots must be opened by the completed view itself.
  for (PuzzlePieceMode* slot : board.ActiveBoard()->PuzzlePieces()) EXPECT_FALSE(slot->locked);
}

TEST_F(ProgressionTest, ListItemIsGreyWhileLockedAndGrowsWhenSelected) {
  StartManagers();
  engine::SceneObject& item = engine::SceneObject::Create("Car");
  // The item stays inactive until its CarContent knows its CharacterState, so activation happens
  // with the two already linked. No frame is stepped after that, so the unselected look and each
  // later change must apply at once.
  item.SetActive(false);
  CharacterState& state = item.AddComponent<CharacterState>();
  CarContent& content = item.AddComponent<CarContent>();
  content.SetCharacterState(&state);
  item.SetActive(true);
  EXPECT_FALSE(state.ShadowEnabled());
  EXPECT_FLOAT_EQ(item.GetTransform().LocalScale().x, state.unselectedScale);

  // The argument means locked: true turns the front grey, false clears it.
  content.SetState(true);
  EXPECT_TRUE(state.FrontGrey());
  content.SetState(false);
  EXPECT_FALSE(state.FrontGrey());
  // Unlocking alone does not change the outline. It takes the unlocked colour on Select and
  // returns to the locked one on Deselect, although the car stays unlocked throughout.
  EXPECT_EQ(state.OutlineColor(), state.lockedOutlineColor);
  content.Select();
  EXPECT_TRUE(state.ShadowEnabled());
  EXPECT_EQ(state.OutlineColor(), state.unlockedOutlineColor);
  EXPECT_FLOAT_EQ(item.GetTransform().LocalScale().x, state.selectedScale);
  content.Deselect();
  EXPECT_EQ(state.OutlineColor(), state.lockedOutlineColor);
  // One name has to reach both the content's own image and the front it shows.
  content.SetSprite("Portrait_Zippy");
  EXPECT_EQ(content.CharacterImage(), "Portrait_Zippy");
  EXPECT_EQ(content.Front(), "Portrait_Zippy");
}
