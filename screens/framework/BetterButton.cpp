/*
 * Turns pointer events into accepted clicks and mirrors the button's state into its animator. Each
 * setter stores its flag first and then tells the controller, if there is one, so the fields hold
 * the truth and OnEnable can send them again. A press sets the pressed flag, and leaving the
 * button or a drag taken by an ancestor clears it; a click is accepted only while it is set.
 */
#include "screens/framework/BetterButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "services/audio/BWAudioManager.h"

void BetterButton::Awake() {
  animator = GetSceneObject().GetComponent<engine::Animator>();
  // The look starts from the logical state, replacing any look set before waking.
  visuallyInteractable = interactable;
}

void BetterButton::OnEnable() {
  // a controller forgets its parameters while its object is off
  SetInteractableAnimation(visuallyInteractable);
  SetHidden(hidden);
  SetPulsing(pulsing);
}

void BetterButton::SetInteractableAnimation(bool value) {
  visuallyInteractable = value;
  if (animator && animator->Controller()) animator->SetBool("Disabled", !value);
}

void BetterButton::SetPulsing(bool value) {
  pulsing = value;
  if (animator && animator->Controller()) animator->SetBool("Pulsing", value);
}

void BetterButton::SetHidden(bool value) {
  hidden = value;
  if (animator && animator->Controller()) animator->SetBool("Hidden", value);
}

void BetterButton::SetPressed(bool value) {
  pressed = value;
  if (animator && animator->Controller()) animator->SetBool("Pressed", value);
}

// Listeners run before the sound and the animation, so both follow whatever the listeners changed.
void BetterButton::OnClick() {
  onClickHandler.Invoke();
  PlayClick();
}

void BetterButton::PlayClick() {
  if (clickSound) Brindlewick::BWAudioManager::Play(clickSound, false, 1.0f, -1.0f, engine::Vector3(0.0f));
  if (animator && animator->Controller()) animator->SetTrigger("Clicked");
}

void BetterButton::OnPointerDown(engine::PointerEventData&) {
  if (!interactable || hidden) return;
  SetPressed(true);
}

void BetterButton::OnPointerExit(engine::PointerEventData&) {
  if (!interactable || hidden || !pressed) return;
  SetPressed(false);
}

void BetterButton::OnPointerClick(engine::PointerEventData& eventData) {
  if (!interactable || hidden || !pressed) return;
  // Released before the listeners run, so they see the button up and the same press cannot count
  // twice.
  SetPressed(false);
  OnAcceptedClick(eventData);
}

void BetterButton::OnBeginDrag(engine::PointerEventData& eventData) {
  engine::SceneObject* taker = engine::PointerEvents::PassUp<engine::BeginDragHandler>(
      GetSceneObject(), [&eventData](engine::BeginDragHandler& h) { h.OnBeginDrag(eventData); });
  // Clearing the press makes the click test fail when the pointer is let go. If no ancestor takes
  // the drag, the press stands and can still click.
  if (taker) OnPointerExit(eventData);
}

void BetterButton::OnDrag(engine::PointerEventData& eventData) {
  engine::PointerEvents::PassUp<engine::DragHandler>(GetSceneObject(),
                                                     [&eventData](engine::DragHandler& h) { h.OnDrag(eventData); });
}

void BetterButton::OnEndDrag(engine::PointerEventData& eventData) {
  engine::PointerEvents::PassUp<engine::EndDragHandler>(
      GetSceneObject(), [&eventData](engine::EndDragHandler& h) { h.OnEndDrag(eventData); });
}
