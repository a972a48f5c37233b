/*
 * Fills the strip with one puzzle board per character and scrolls between them. The index into
 * puzzleBoards is also the character's index in CharacterManager, and the methods here rely on
 * that match. Awake enters the scene's own item as board 0, and PopulateItems adds copies until
 * every character has one. The scroll and snap calls populate the strip first if that has not
 * happened yet.
 */
#include "screens/puzzle/PuzzleScrollController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/PuzzleBoard.h"

namespace {

// Gives null for an item without children or whose first child carries no board.
PuzzleBoard* BoardOf(engine::SceneObject& item) {
  return item.ChildCount() > 0 ? item.Child(0).GetComponent<PuzzleBoard>() : nullptr;
}

CharacterObject* CharacterAt(int index) {
  CharacterManager* characters = CharacterManager::Instance();
  if (!characters || index < 0 || index >= static_cast<int>(characters->Characters().size())) return nullptr;
  return characters->Characters()[static_cast<std::size_t>(index)];
}

}  // namespace

void PuzzleScrollController::Awake() {
  ScrollController::Awake();
  puzzleBoards.clear();
  if (contentItem)
    if (PuzzleBoard* board = BoardOf(*contentItem)) puzzleBoards.push_back(board);
}

void PuzzleScrollController::OnEnable() {
  ScrollController::OnEnable();
  // Makes the gap between boards equal to the left padding, read after the base class has run its
  // own OnEnable.
  if (content) content->SetSpacing(content->GetPadding().left);
}

void PuzzleScrollController::PopulateItems() {
  CharacterManager* characters = CharacterManager::Instance();
  if (!characters || !contentItem || !content) return;
  const auto& list = characters->Characters();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Only missing boards are made: with five characters and the first board present, this adds
    // four copies. Another call adds none and just initialises the existing boards again.
    if (i >= puzzleBoards.size()) {
      engine::SceneObject& copy = engine::SceneObject::Instantiate(*contentItem, &content->GetSceneObject());
      // A copy without a board would leave the list one short and shift the later boards against
      // their characters, so filling stops here.
      if (PuzzleBoard* board = BoardOf(copy)) puzzleBoards.push_back(board);
      else break;
    }
    InitializeItem(static_cast<int>(i), *list[i]);
  }
}

void PuzzleScrollController::InitializeItem(int index, CharacterObject& character) {
  if (index >= 0 && index < static_cast<int>(puzzleBoards.size()))
    puzzleBoards[static_cast<std::size_t>(index)]->Initialise(character);
}

void PuzzleScrollController::UpdateItems() {
  for (std::size_t i = 0; i < puzzleBoards.size(); ++i)
    if (CharacterObject* character = CharacterAt(static_cast<int>(i))) puzzleBoards[i]->Initialise(*character);
}

void PuzzleScrollController::ShowAsCompleted(int index) {
  CharacterObject* character = CharacterAt(index);
  // A negative index needs no test of its own, because CharacterAt has already returned null for
  // it.
  if (character && index < static_cast<int>(puzzleBoards.size()))
    puzzleBoards[static_cast<std::size_t>(index)]->ShowAsCompleted(*character);
}

void PuzzleScrollController::ScrollToItem(int position, std::function<void()> onComplete) {
  if (!IsPopulated()) PopulateItems();
  // Noted before the callback is moved away, as a moved-from function can no longer be relied on
  // to tell. A scroll with a callback counts as a reveal and shows its target board as completed;
  // one without leaves the board as it is.
  const bool reveal = static_cast<bool>(onComplete);
  ScrollController::ScrollToItem(position, std::move(onComplete));
  if (reveal) ShowAsCompleted(position);
}

void PuzzleScrollController::SnapToItem(int position) {
  if (!IsPopulated()) PopulateItems();
  ScrollController::SnapToItem(position);
}

engine::Transform* PuzzleScrollController::GetPuzzleBoard(int index) const {
  if (index < 0 || index >= static_cast<int>(puzzleBoards.size())) return nullptr;
  return &puzzleBoards[static_cast<std::size_t>(index)]->GetTransform();
}
