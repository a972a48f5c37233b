/*
 * Ends a panel's hide once normalizedTime reaches 1, one full pass of the state, handing DidHide
 * the flag that Panel::Hide stored; without a Panel it logs an error.
 */
#include "screens/framework/PanelHideBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "foundation/BWLog.h"
#include "screens/framework/Panel.h"

void PanelHideBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
  if (state.normalizedTime < 1.0f) return;
  Panel* panel = animator.GetSceneObject().GetComponent<Panel>();
  if (!panel) {
    Brindlewick::BWLog::LogError("No Panel found on PanelHideBehaviour: " + animator.GetSceneObject().Name());
    return;
  }
  panel->DidHide(animator.GetBool("IsClosing"));
}
