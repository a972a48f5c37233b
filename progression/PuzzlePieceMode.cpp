/*
 * Keeps the visible look of a puzzle slot in step with two flags that other code sets. Awake takes
 * the looks by child order, Start finds the shadow by name, and Update copies the flags onto them,
 * skipping what was not found.
 */
#include "progression/PuzzlePieceMode.h"

#include <string_view>

#include "engine/core/SceneObject.h"

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and the root itself is
// not tested.
engine::SceneObject* FindDescendant(engine::SceneObject& root, std::string_view name) {
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    engine::SceneObject& child = root.Child(i);
    if (child.Name() == name) return &child;
    if (engine::SceneObject* found = FindDescendant(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void PuzzlePieceMode::Awake() {
  // Room for any car's piece name: a board shown for another car only copies letters.
  sprite.reserve(SpriteRoom);
  engine::SceneObject& self = GetSceneObject();
  if (self.ChildCount() > 0) lockedState = &self.Child(0);
  if (self.ChildCount() > 1) unlockedState = &self.Child(1);
}

void PuzzlePieceMode::Start() { dropShadow = FindDescendant(GetSceneObject(), DropShadowName); }

void PuzzlePieceMode::Update() {
  if (lockedState) lockedState->SetActive(locked);
  if (unlockedState) unlockedState->SetActive(!locked);
  if (dropShadow) dropShadow->SetActive(notInSlot);
}
