#pragma once
// PuzzlePanel: the main menu's puzzle view: a strip of puzzle boards, one per car, that
// follows the selected car. While the view is closed, scroll requests only remember the
// board; opening the view jumps there without a glide.
#include <functional>

#include "screens/framework/Panel.h"

class PuzzleScrollController;
namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class PuzzlePanel : public Panel {
 public:
  // ---- scene settings ----
  PuzzleScrollController* puzzleScrollController = nullptr;
  engine::SceneObject* puzzleBoard = nullptr;

  PuzzlePanel() {
    HideWithAnimation = true;
    panelShowType = PanelShowType::Modal;  // it lies over the main menu, which stays
  }
  /// The view is part of the main menu: the back key asks the menu's question.
  void OnBackButtonPressed() override;

  void ScrollToItem(int index, std::function<void()> onComplete = nullptr);
  void SnapToItem(int index);
  engine::Transform* GetPuzzleBoard(int index) const;
  int LastItemIndex() const { return lastItemIndex; }

  void Awake() override;
  void OnShow() override;

 private:
  int lastItemIndex = 0;
};
