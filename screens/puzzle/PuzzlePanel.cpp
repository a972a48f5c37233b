/*
 * Keeps the puzzle strip on the right board and remembers that board while the view is closed.
 * Scroll and snap requests reach the controller only while the panel is active, but they update
 * lastItemIndex either way. OnShow then starts a routine that snaps to the remembered index at the
 * end of the frame.
 */
#include "screens/puzzle/PuzzlePanel.h"

#include "engine/core/SceneObject.h"
#include "engine/routine/Routines.h"
#include "progression/CharacterManager.h"
#include "screens/framework/PanelManager.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/puzzle/PuzzleScrollController.h"

namespace {

// Holds a handle instead of a pointer, since the panel may be gone by the time the wait ends. The
// index is read after the wait, so a request made during the same frame still counts.
engine::Routine SnapAtEndOfFrame(engine::Handle<PuzzlePanel> panel) {
  co_await engine::EndOfFrame{};
  if (PuzzlePanel* p = panel.Get()) p->SnapToItem(p->LastItemIndex());
}

}  // namespace

void PuzzlePanel::Awake() {
  Panel::Awake();
  if (CharacterManager* characters = CharacterManager::Instance()) lastItemIndex = characters->SelectedIndex();
}

void PuzzlePanel::OnShow() {
  // the layout settles first, then the strip jumps to the remembered board
  if (PanelManager* panels = PanelManager::Instance())
    engine::Routines::Start(*panels, SnapAtEndOfFrame(engine::Handle<PuzzlePanel>(this)));
}

// While the panel is off, onComplete is dropped without being called, so a caller must not wait
// for it then.
void PuzzlePanel::ScrollToItem(int index, std::function<void()> onComplete) {
  if (GetSceneObject().ActiveSelf() && puzzleScrollController)
    puzzleScrollController->ScrollToItem(index, std::move(onComplete));
  lastItemIndex = index;
}

void PuzzlePanel::SnapToItem(int index) {
  if (GetSceneObject().ActiveSelf() && puzzleScrollController) puzzleScrollController->SnapToItem(index);
  lastItemIndex = index;
}

engine::Transform* PuzzlePanel::GetPuzzleBoard(int index) const {
  return puzzleScrollController ? puzzleScrollController->GetPuzzleBoard(index) : nullptr;
}

void PuzzlePanel::OnBackButtonPressed() {
  PanelManager* panels = PanelManager::Instance();
  if (MainMenuPanel* menu = panels ? panels->GetPanel<MainMenuPanel>() : nullptr) menu->OnBackButtonPressed();
}
