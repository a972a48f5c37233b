/*
 * Copies the item's CharacterState onto its widgets, writing active flags only when they differ;
 * without a state it changes nothing, and widgets left null are skipped.
 */
#include "screens/menu/CarItemView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "progression/CharacterState.h"

void CarItemView::Apply() {
  if (!state) return;
  const bool locked = state->Status() == CharacterState::CharacterStatus::locked;
  if (frame) frame->SetColor(state->OutlineColor());
  if (portrait) portrait->SetGreyscale(state->FrontGrey());
  if (padlock && padlock->ActiveSelf() != locked) padlock->SetActive(locked);
  if (shadow && shadow->ActiveSelf() != state->ShadowEnabled()) shadow->SetActive(state->ShadowEnabled());
}
