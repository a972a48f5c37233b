/*
 * Turns pointer events into animator triggers and listener calls. A press sets pressed, leaving
 * the button clears it, and a click counts only while it is set or when code asks for a fake
 * click. OnPressedRoutine then locks the button, waits for the animator if required, and runs the
 * listeners. Drags are passed to handlers further up, so a button can sit inside something
 * draggable.
 */
#include "screens/framework/PushButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routines.h"
#include "foundation/BWLog.h"
#include "services/audio/BWAudioManager.h"

namespace {
const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

void PushButton::Awake() {
  if (!buttonAnimator) buttonAnimator = GetSceneObject().GetComponent<engine::Animator>();
}

void PushButton::DebugLog(const std::string& line) const {
  if (debugText) Brindlewick::BWLog::Log(line);
}

void PushButton::SetInteractable(bool value) {
  // Only a press in progress needs this trigger; pressed itself stays set.
  if (!value && pressed && buttonAnimator && buttonAnimator->Controller()) buttonAnimator->SetTrigger("ClickButton");
  interactable = value;
}

void PushButton::OnPointerDown(engine::PointerEventData&) {
  const std::string& name = GetSceneObject().Name();
  if (!interactable || locked || pressed) {
    DebugLog("OnPointerDown disabled on " + name);
    return;
  }
  pressed = true;
  if (buttonAnimator && buttonAnimator->Controller()) {
    // Clears triggers left from an earlier click, so they cannot end the new press early.
    buttonAnimator->ResetTrigger("ClickButton");
    buttonAnimator->ResetTrigger("Release");
    buttonAnimator->SetTrigger("Pressed");
  }
  DebugLog("OnPointerDown " + name);
}

void PushButton::Release() {
  pressed = false;
  if (buttonAnimator && buttonAnimator->Controller()) {
    buttonAnimator->ResetTrigger("Pressed");
    buttonAnimator->SetTrigger("Release");
  }
}

void PushButton::OnPointerExit(engine::PointerEventData&) {
  if (!pressed) return;
  Release();
  DebugLog("OnPointerExit " + GetSceneObject().Name());
}

void PushButton::OnPointerClick(engine::PointerEventData&, bool fakeClick) {
  const std::string& name = GetSceneObject().Name();
  // Sliding off the button has already cleared pressed, so a click arriving after that is refused.
  if (!interactable || locked || !(pressed || fakeClick)) {
    DebugLog("click failed " + name + " :" + Flag(interactable) + " : " + Flag(locked) + " : " + Flag(pressed) + ": " +
             Flag(fakeClick));
    return;
  }
  if (buttonAnimator && buttonAnimator->Controller()) {
    // Dropped only when the pressed state is already playing; after a very quick click the trigger
    // stays set, so the press can still be shown before the release.
    if (buttonAnimator->CurrentStateName() == "Button Pressed") buttonAnimator->ResetTrigger("Pressed");
    buttonAnimator->SetTrigger("Release");
  }
  const std::size_t slash = clickSoundName.find('/');
  // "Bank/Clip" plays "Clip" from "Bank"; "Clip" and "A/B/C" play nothing.
  if (slash != std::string::npos && clickSoundName.find('/', slash + 1) == std::string::npos)
    Brindlewick::BWAudioManager::Play(clickSoundName.substr(slash + 1), clickSoundName.substr(0, slash));
  if (GetSceneObject().ActiveInHierarchy())
    engine::Routines::Start(*this, OnPressedRoutine(engine::Handle<PushButton>(this)));
  pressed = false;
  DebugLog("OnPointerClick " + name);
}

engine::Routine PushButton::OnPressedRoutine(engine::Handle<PushButton> handle) {
  PushButton* b = handle.Get();
  if (!b) co_return;
  b->locked = true;
  if (b->waitForAnimation && b->buttonAnimator && b->buttonAnimator->Controller()) {
    while (true) {
      // Fetched again on every pass, because the button may be destroyed between frames.
      b = handle.Get();
      if (!b || !b->buttonAnimator) co_return;
      // A trigger that is no longer set has been consumed, so the wait ends once both are clear.
      if (!b->buttonAnimator->IsTriggerSet("ClickButton") && !b->buttonAnimator->IsTriggerSet("Release")) break;
      co_await engine::NextFrame{};
    }
  }
  b->onClickActions.Invoke();
  // A listener may destroy the button, hence the new lookup. With disableOnClick the lock stays
  // until OnEnable.
  if (PushButton* still = handle.Get(); still && !still->disableOnClick) still->locked = false;
}

void PushButton::OnBeginDrag(engine::PointerEventData& eventData) {
  if (!GetSceneObject().Parent()) return;
  engine::SceneObject* taker = engine::PointerEvents::PassUp<engine::BeginDragHandler>(
      GetSceneObject(), [&eventData](engine::BeginDragHandler& h) { h.OnBeginDrag(eventData); });
  // Once a handler above takes the drag, the press is given up and no click follows; without a
  // taker it stays alive.
  if (pressed && taker) {
    DebugLog("IBeginDragHandler passed up. Button released");
    Release();
  }
}

void PushButton::OnDrag(engine::PointerEventData& eventData) {
  engine::PointerEvents::PassUp<engine::DragHandler>(GetSceneObject(),
                                                     [&eventData](engine::DragHandler& h) { h.OnDrag(eventData); });
}

void PushButton::OnEndDrag(engine::PointerEventData& eventData) {
  DebugLog("IEndDragHandler passed Up");
  engine::PointerEvents::PassUp<engine::EndDragHandler>(
      GetSceneObject(), [&eventData](engine::EndDragHandler& h) { h.OnEndDrag(eventData); });
}
