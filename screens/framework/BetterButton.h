#pragma once
// BetterButton: the button of every screen. Its logical state (interactable: presses and
// clicks are accepted) is separate from its look (visuallyInteractable: drawn enabled),
// and it has a pulsing attention look and a hidden state that accepts nothing. A click
// counts only when the press began on this button. Dragging that starts on the button
// is handed to the nearest ancestor that drags (a scroll view), and the press is then
// released so the drag never clicks.
//
// Controller parameters: bool "Disabled", "Pulsing", "Hidden", "Pressed", trigger
// "Clicked". Add the Animator before the button so the button's enable hook restores
// the look after the animator's reset.
#include "engine/ui/PointerEvents.h"
#include "engine/core/Component.h"
#include "foundation/Handler.h"

namespace engine {
class Animator;
class AudioClip;
}  // namespace engine

class BetterButton : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerExitHandler,
                     public engine::PointerClickHandler,
                     public engine::BeginDragHandler,
                     public engine::DragHandler,
                     public engine::EndDragHandler {
 public:
  /// Setting it changes both the logical state and the look.
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) {
    SetInteractableSilently(value);
    SetInteractableAnimation(value);
  }
  /// Stores the logical state only; the look stays.
  virtual void SetInteractableSilently(bool value) { interactable = value; }
  /// Stores the look and sets "Disabled" to its inverse.
  virtual void SetInteractableAnimation(bool value);
  /// Accepts presses: interactable and not hidden.
  bool FullyInteractable() const { return interactable && !hidden; }
  bool VisuallyInteractable() const { return visuallyInteractable; }
  bool Pulsing() const { return pulsing; }
  void SetPulsing(bool value);
  bool Hidden() const { return hidden; }
  void SetHidden(bool value);
  /// The click event.
  Handler<>& OnClickHandler() { return onClickHandler; }
  bool IsPressed() const { return pressed; }

  /// Runs the click listeners, then PlayClick.
  virtual void OnClick();
  /// Plays the click sound and fires "Clicked".
  void PlayClick();

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { pressed = false; }

  engine::AudioClip* clickSound = nullptr;

 protected:
  /// An accepted click; the base runs OnClick.
  virtual void OnAcceptedClick(engine::PointerEventData&) { OnClick(); }
  void SetPressed(bool value);

  bool interactable = true;
  bool visuallyInteractable = true;
  bool pulsing = false;
  bool hidden = false;
  Handler<> onClickHandler;
  engine::Animator* animator = nullptr;
  bool pressed = false;
};
