#include "progression/CharacterState.h"

#include "engine/core/SceneObject.h"

void CharacterState::Awake() { Selected(false); }

void CharacterState::SetStatus(CharacterStatus value) {
  status = value;
  CheckState();
}

void CharacterState::CheckState() {
  if (status != CharacterStatus::locked && status != CharacterStatus::unlocked) return;
  // The plain outline, or the bright one of the selected car (whose shadow is on): the
  // strip's items set their state again when the menu comes back from a screen over it.
  outlineColor = shadowEnabled ? unlockedOutlineColor : lockedOutlineColor;
  frontGrey = status == CharacterStatus::locked;
}

void CharacterState::Selected(bool selected) {
  shadowEnabled = selected;
  const float scale = selected ? selectedScale : unselectedScale;
  GetTransform().SetLocalScale(engine::Vector3(scale));
  outlineColor = selected ? unlockedOutlineColor : lockedOutlineColor;
}
