/*
 * Passes an item's lock and selection state on to its CharacterState, and keeps the last status so
 * that enabling the item can show it again.
 */
#include "progression/CarContent.h"

void CarContent::OnEnable() {
  // Clearing the flag makes the next SetState write the status even when it has not changed.
  initialised = false;
  if (!characterState) return;
  characterState->SetStatus(characterStatus);
}

void CarContent::SetState(bool locked) {
  characterStatus = locked ? CharacterState::CharacterStatus::locked : CharacterState::CharacterStatus::unlocked;
  if (!characterState) return;
  if (characterState->Status() == characterStatus && initialised) return;
  characterState->SetStatus(characterStatus);
  initialised = true;
}

void CarContent::Select() {
  if (characterState) characterState->Selected(true);
}

void CarContent::Deselect() {
  if (characterState) characterState->Selected(false);
}

void CarContent::SetSprite(const std::string& sprite) {
  characterImage = sprite;
  front = sprite;
}
