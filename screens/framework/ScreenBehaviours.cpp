#include "screens/framework/ScreenBehaviours.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "screens/framework/Panel.h"
#include "screens/framework/RandomAnimationBehaviour.h"
#include "screens/framework/TransitionPanel.h"

void PanelHideBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
  if (state.normalizedTime < 1.0f) return;
  Panel* panel = animator.GetSceneObject().GetComponent<Panel>();
  if (!panel) {
    engine::Log::Error("No Panel found on PanelHideBehaviour: " + animator.GetSceneObject().Name());
    return;
  }
  panel->DidHide(animator.GetBool("IsClosing"));
}

void TransitionPanelBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
  if (TransitionPanel* t = TransitionPanel::Instance()) t->DoorsClosedInAnim();
}

void TransitionPanelBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) {
  if (TransitionPanel* t = TransitionPanel::Instance()) t->Hide();
}

void ScreenBehaviours::Register() {
  if (engine::StateBehaviours::IsRegistered("PanelHideBehaviour")) return;
  engine::StateBehaviours::Register<PanelHideBehaviour>("PanelHideBehaviour");
  engine::StateBehaviours::Register<TransitionPanelBehaviour>("TransitionPanelBehaviour");
  engine::StateBehaviours::Register<RandomAnimationBehaviour>("RandomAnimationBehaviour");
}
