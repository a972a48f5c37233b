/*
 * Takes a panel through showing and hiding. Show sets isBeingPresented, joins the manager's active
 * list and leaves the visible part to ShowIE at the end of the frame. Hide leaves the list if
 * asked, then reaches DidHide directly or through the hide animation, and DidHideAction finishes
 * with callbacks and hooks. The routines hold a Handle because the panel may be destroyed while
 * they wait.
 */
#include "screens/framework/Panel.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routines.h"
#include "screens/framework/PanelManager.h"
#include "services/audio/BWAudioManager.h"

void Panel::Awake() { panelAnimator = GetSceneObject().GetComponent<engine::Animator>(); }

void Panel::OnDestroy() {
  // Drops the manager's raw pointers to this panel from both of its lists before the object goes
  // away.
  if (PanelManager* manager = PanelManager::Instance()) manager->Forget(*this);
}

void Panel::PlaySound(engine::AudioClip* clip) {
  if (clip) Brindlewick::BWAudioManager::Play(clip, false, 1.0f, -1.0f, engine::Vector3(0.0f));
}

void Panel::Show() {
  if (isBeingPresented) return;
  isBeingPresented = true;
  PanelManager* manager = PanelManager::Instance();
  // False when the panel was already listed, so a panel coming back into view gets OnShow without
  // OnOpen.
  const bool added = manager ? manager->AddActivePanel(*this) : false;
  if (manager && manager->IsActiveAndEnabled()) {
    engine::Routines::Start(*manager, ShowIE(engine::Handle<Panel>(this), added));
  } else {
    // no manager to wait on: present at once
    GetSceneObject().SetActive(true);
    PlaySound(appearSound);
    if (added) OnOpen();
    OnShow();
  }
}

engine::Routine Panel::ShowIE(engine::Handle<Panel> handle, bool added) {
  co_await engine::EndOfFrame{};
  Panel* panel = handle.Get();
  // A Hide during the wait clears the flag, which cancels this showing.
  if (!panel || !panel->isBeingPresented) co_return;
  engine::SceneObject& object = panel->GetSceneObject();
  const bool wasActive = object.ActiveSelf();
  object.SetActive(true);
  // A panel whose object stayed on while hidden (EnabledButHidden) gets its show
  // animation from the start, as switching the object on would give it.
  engine::Animator* animator = panel->panelAnimator;
  if (wasActive && animator && animator->Controller() && animator->Controller()->defaultState >= 0)
    animator->Play(
        animator->Controller()->states[static_cast<std::size_t>(animator->Controller()->defaultState)].name);
  panel->PlaySound(panel->appearSound);
  if (added) panel->OnOpen();
  panel->OnShow();
}

void Panel::Hide(bool removeActive) {
  if (panelShowType == PanelShowType::AlwaysShow) return;
  PanelManager* manager = PanelManager::Instance();
  // Leaves the list before any animation; closing is true only if the panel was really listed.
  const bool closing = removeActive && manager ? manager->RemoveActivePanel(*this) : false;
  if (!GetSceneObject().ActiveInHierarchy()) {
    isBeingPresented = false;
    return;
  }
  PlaySound(disappearSound);
  if (!panelAnimator || !panelAnimator->Controller() || !HideWithAnimation) {
    DidHide(closing);
    return;
  }
  // Set before the trigger, because PanelHideBehaviour reads it back when the hide state ends and
  // passes it to DidHide.
  panelAnimator->SetBool("IsClosing", closing);
  panelAnimator->SetTrigger("Hide");
}

void Panel::DidHide(bool removed) {
  if (panelShowType != PanelShowType::EnabledButHidden) GetSceneObject().SetActive(false);
  PanelManager* manager = PanelManager::Instance();
  if (manager && manager->IsActiveAndEnabled())
    engine::Routines::Start(*manager, DidHideIE(engine::Handle<Panel>(this), removed));
  else DidHideAction(removed);
}

engine::Routine Panel::DidHideIE(engine::Handle<Panel> handle, bool removed) {
  co_await engine::NextFrame{};
  if (Panel* panel = handle.Get()) panel->DidHideAction(removed);
}

void Panel::DidHideAction(bool removed) {
  // The flag keeps the hide half to one run per showing, even if DidHide is called again.
  if (isBeingPresented) {
    isBeingPresented = false;
    if (PanelManager* manager = PanelManager::Instance()) manager->PanelDidHide(*this);
    if (hideAction) {
      // Moved out and cleared before the call, so a callback that sets a new hideAction does not
      // lose it.
      auto action = std::move(hideAction);
      hideAction = nullptr;
      action();
    }
    OnHide();
  }
  if (removed) {
    if (closeAction) {
      auto action = std::move(closeAction);
      closeAction = nullptr;
      action();
    }
    OnClose();
  }
}

void Panel::ForceHide() {
  GetSceneObject().SetActive(false);
  PanelManager* manager = PanelManager::Instance();
  DidHideAction(manager ? manager->RemoveActivePanel(*this) : false);
}
