#include "progression/CharacterState.h"

#include "engine/core/SceneObject.h"

void CharacterState::Awake() { Selected(false); }

void CharacterState::SetStatus(CharacterStatus value) {
  status = value;
  CheckState();
}

void CharacterState::CheckState() {
  if (status != CharacterStatus::locked && status != CharacterStatus::unlocked) return;
  // Both states start from the plain outline; selection brightens it again.
  outlineColor = lockedOutlineColor;
  frontGrey = status == CharacterStatus::locked;
}

void CharacterState::Selected(bool selected) {
  shadowEnabled = selected;
  const float scale = selected ? selectedScale : unselectedScale;
  GetTransform().SetLocalScale(engine::Vector3(scale));
  outlineColor = selected ? unlockedOutlineColor : lockedOutlineColor;
}
