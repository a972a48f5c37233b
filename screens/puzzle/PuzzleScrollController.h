#pragma once
// PuzzleScrollController: the puzzle screen's strip, one board per character in the
// collection's order, each showing the pieces its character owns. It has the car
// strip's item width so the two stay in step.
#include <functional>
#include <vector>

#include "screens/framework/ScrollController.h"

class CharacterObject;
class PuzzleBoard;
namespace engine {
class Transform;
}

class PuzzleScrollController : public ScrollController {
 public:
  const std::vector<PuzzleBoard*>& PuzzleBoards() const { return puzzleBoards; }

  void PopulateItems() override;
  /// Board `index` shows `character`'s puzzle with its owned pieces.
  void InitializeItem(int index, CharacterObject& character);
  /// Every board shows its character's pieces as saved now.
  void UpdateItems() override;
  /// Board `index` shows its puzzle complete.
  void ShowAsCompleted(int index);
  /// Glides to `position`; with `onComplete` (a reveal) that board shows complete at once.
  void ScrollToItem(int position, std::function<void()> onComplete = nullptr) override;
  void SnapToItem(int position) override;
  /// The transform of board `index`, or null.
  engine::Transform* GetPuzzleBoard(int index) const;

  void Awake() override;
  void OnEnable() override;

 private:
  std::vector<PuzzleBoard*> puzzleBoards;
};
