/*
 * Resizes the card and glow every frame to the board's current height plus the margin, the glow 40
 * units larger.
 */
#include "screens/puzzle/PuzzleBoardFrame.h"

#include "engine/ui/RectTransform.h"
#include "progression/PuzzleBoard.h"

void PuzzleBoardFrame::Update() {
  if (!board) return;
  const float height = board->BoardHeight() + margin;
  if (card) card->SetSizeDelta({width + margin, height});
  if (glow) glow->SetSizeDelta({width + margin + 40.0f, height + 40.0f});
}
