/*
 * Builds the puzzle screen: a masked, horizontally laid out strip whose items are puzzle boards.
 * BuildPuzzlePanel creates one item through BuildPuzzleBoardItem, wires it to the scroll
 * controller, and lets the controller copy it for the remaining characters. An item holds all four
 * slot layouts on top of each other, one per puzzle size, over a shared glow and backing card. The
 * strip must be awake before it is populated, so the order of the steps in BuildPuzzlePanel
 * matters.
 */
#include "screens/puzzle/PuzzleLayout.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "progression/Puzzle.h"
#include "progression/PuzzleBoard.h"
#include "progression/PuzzlePieceMode.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"
#include "screens/puzzle/PuzzleBoardFrame.h"
#include "screens/puzzle/PuzzlePanel.h"
#include "screens/puzzle/PuzzlePieceView.h"
#include "screens/puzzle/PuzzleScrollController.h"

namespace {

using engine::SceneObject;
using namespace UiKit;

constexpr float BoardSize = PuzzlePieceView::BoardWidth;
constexpr float SlotGap = PuzzlePieceView::SlotGap;

struct BoardShape {
  const char* name;
  int columns, rows;
};

// Each layout cut into the grid its puzzle's pieces take.
BoardShape Shape(const char* name, int pieces) {
  BoardShape shape{name, 0, 0};
  PuzzlePieceView::GridFor(pieces, shape.columns, shape.rows);
  return shape;
}
// GridFor turns the piece counts 2, 4, 9 and 16 into grids of 2x1, 2x2, 3x3 and 4x4. The count has
// to be one whose grid holds exactly that many slots.
const BoardShape Shapes[] = {Shape(PuzzleBoard::ftuBoardName, 2), Shape(PuzzleBoard::smallBoardName, 4),
                             Shape(PuzzleBoard::mediumBoardName, 9), Shape(PuzzleBoard::largeBoardName, 16)};

/// One layout of slots: each slot an outlined empty frame (first child) and the piece
/// picture (second child).
void BuildBoardLayout(SceneObject& boardObject, PuzzleBoard& board, const BoardShape& shape) {
  // Cells are square and sized by the column count, so the layout's height follows from its rows:
  // 2x1 gives cells of 300 and a height of 300, 4x4 gives cells of 150 and a height of 600.
  const float cell = BoardSize / static_cast<float>(shape.columns);
  const float height = cell * static_cast<float>(shape.rows);
  SceneObject& layout = Placed(shape.name, boardObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {BoardSize, height});
  for (int i = 0; i < shape.columns * shape.rows; ++i) {
    const int col = i % shape.columns;
    const int row = i / shape.columns;
    // The centre of the slot, measured from the middle of the layout, with row 0 at the top. In
    // the 2x2 grid slot 3 has column 1 and row 1, which gives x = -300 + 300 * 1.5 = 150 and y =
    // 300 - 300 * 1.5 = -150.
    const engine::Vector2 at(-BoardSize * 0.5f + cell * (col + 0.5f), height * 0.5f - cell * (row + 0.5f));
    SceneObject& slot =
        Placed("Piece" + std::to_string(i), layout, {0.5f, 0.5f}, at, {cell - SlotGap, cell - SlotGap});
    SceneObject& empty = Element("Missing", slot);
    engine::RectTransform::Of(empty).Stretch();
    Card(empty, Theme::Locked, 18.0f);
    SceneObject& inside = Element("Inside", empty);
    engine::RectTransform::Of(inside).Stretch();
    // On a stretched rect the size delta is relative to the parent, so -12 leaves a rim of 6 units
    // on each side, which forms the outline. It has to come after Stretch.
    engine::RectTransform::Of(inside).SetSizeDelta({-12.0f, -12.0f});
    Card(inside, Theme::PaperShade, 14.0f);
    SceneObject& owned = Element("Owned", slot);
    engine::RectTransform::Of(owned).Stretch();
    auto& picture = Card(owned, Theme::White, 14.0f);
    auto& mode = slot.AddComponent<PuzzlePieceMode>();
    auto& view = slot.AddComponent<PuzzlePieceView>();
    view.board = &board;
    view.slot = &mode;
    view.picture = &picture;
    // Slots are numbered row by row, the same way ShowPortraitPart splits an index into column and
    // row, so each slot shows the part of the portrait that belongs at its place.
    view.index = i;
    view.columns = shape.columns;
    view.rows = shape.rows;
  }
  layout.AddComponent<Puzzle>();
}

}  // namespace

/// One item of the strip: the card, the board with its four layouts and the glow.
void BuildPuzzleBoardItem(SceneObject& item) {
  engine::RectTransform::Of(item).SetSizeDelta({BoardSize + 60.0f, BoardSize + 60.0f});
  // The board must stay the item's first child, because the scroll controller looks for the
  // PuzzleBoard on child 0.
  SceneObject& boardObject = Element("Board", item);
  engine::RectTransform::Of(boardObject).Stretch();
  auto& board = boardObject.AddComponent<PuzzleBoard>();
  board.defaultHeight = BoardSize;
  // Half the board size is the height of the 2x1 layout: one row of 300 unit cells.
  board.FTUHeight = BoardSize * 0.5f;
  board.hasGlowImage = true;
  // Glow, backing and layouts are created from back to front, since later siblings draw over
  // earlier ones. The glow starts fully transparent and reaches 20 units past the backing on each
  // side (700 against 660).
  SceneObject& glow =
      Placed("Glow", boardObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {BoardSize + 100.0f, BoardSize + 100.0f});
  Card(glow, Theme::Gold.WithAlpha(0.0f), Theme::CardRadius + 20.0f);
  SceneObject& backing =
      Placed("Backing", boardObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {BoardSize + 60.0f, BoardSize + 60.0f});
  Card(backing, Theme::Paper, Theme::CardRadius);
  auto& frame = boardObject.AddComponent<PuzzleBoardFrame>();
  frame.board = &board;
  frame.card = &engine::RectTransform::Of(backing);
  frame.glow = &engine::RectTransform::Of(glow);
  frame.width = BoardSize;
  // The same 60 units that the backing above adds to the board. For the 2x1 layout the frame then
  // makes the card 660 x 360 and the glow 700 x 400.
  frame.margin = 60.0f;
  for (const BoardShape& shape : Shapes) BuildBoardLayout(boardObject, board, shape);
}

void BuildPuzzlePanel(SceneObject& ui) {
  SceneObject& o = PanelRoot("PuzzlePanel", ui);
  auto& panel = o.AddComponent<PuzzlePanel>();
  // the strip stands where the garage car would, above the car strip
  SceneObject& view = Placed("PuzzleStrip", o, {0.5f, 0.5f}, {0.0f, 440.0f}, {1080.0f, 700.0f});
  view.AddComponent<engine::RectMask>();
  SceneObject& content = Element("Content", view);
  auto& contentRect = engine::RectTransform::Of(content);
  // Anchored and pivoted at the left edge, so the content grows to the right as boards are added
  // and the first board keeps its place.
  contentRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  contentRect.SetPivot({0.0f, 0.5f});
  contentRect.SetSizeDelta({BoardSize, 700.0f});
  auto& layout = content.AddComponent<engine::HorizontalLayoutGroup>();
  layout.SetFitContentWidth(true);
  // This item is both the first character's board and the source that PopulateItems copies for the
  // others.
  SceneObject& firstItem = SceneObject::CreateTemplate("PuzzleItem", BuildPuzzleBoardItem, &content);
  firstItem.SetActive(true);
  // the strip wakes with its settings in place
  view.SetActive(false);
  // The controller's Awake takes the first board from contentItem. If that were still null, its
  // list would start empty and PopulateItems would make an extra copy for the first character.
  auto& strip = view.AddComponent<PuzzleScrollController>();
  strip.viewPort = &engine::RectTransform::Of(view);
  strip.content = &layout;
  strip.contentItem = &firstItem;
  // Wakes the strip while the panel itself is still on, which has to happen before PopulateItems.
  // The panel is switched off only at the very end.
  view.SetActive(true);
  panel.puzzleScrollController = &strip;
  panel.puzzleBoard = &firstItem;
  // Every character's board is built with the scene: built when the view first opens,
  // a whole strip of boards would land in one frame of play (an unlock's reveal).
  strip.PopulateItems();
  o.SetActive(false);
}
