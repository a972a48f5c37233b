#pragma once
// PushButton: a press-and-release button that can wait for its release animation before
// running its listeners, and can lock itself after one click (until its object is next
// switched on). Controller triggers: "Pressed", "Release", "ClickButton"; the pressed
// state on layer 0 is named "Button Pressed".
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "foundation/Handler.h"

namespace engine {
class Animator;
}

class PushButton : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerExitHandler,
                   public engine::PointerClickHandler,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::EndDragHandler {
 public:
  /// Log every pointer event.
  bool debugText = false;
  /// Stay locked after a click.
  bool disableOnClick = false;
  /// Taken from the own object when left empty.
  engine::Animator* buttonAnimator = nullptr;
  /// Run the listeners only once the controller consumed "Release" / "ClickButton".
  bool waitForAnimation = false;
  /// "Bank/Clip"; anything that does not split into exactly two parts plays nothing.
  std::string clickSoundName;
  Handler<> onClickActions;

  bool Interactable() const { return interactable; }
  /// Switching it off during a press fires "ClickButton".
  void SetInteractable(bool value);
  bool IsPressed() const { return pressed; }
  bool IsLocked() const { return locked; }

  /// A click; `fakeClick` lets code click without a prior press.
  void OnPointerClick(engine::PointerEventData& eventData, bool fakeClick);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override { OnPointerClick(eventData, false); }
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override { locked = false; }

 private:
  static engine::Routine OnPressedRoutine(engine::Handle<PushButton> button);
  void Release();
  void DebugLog(const std::string& line) const;

  bool interactable = true;
  bool pressed = false;
  bool locked = false;
};
