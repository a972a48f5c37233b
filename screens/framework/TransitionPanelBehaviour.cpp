/*
 * Passes the state's entry and exit on to the current TransitionPanel, and does nothing when there
 * is none.
 */
#include "screens/framework/TransitionPanelBehaviour.h"

#include "screens/framework/TransitionPanel.h"

void TransitionPanelBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) {
  if (TransitionPanel* t = TransitionPanel::Instance()) t->DoorsClosedInAnim();
}

void TransitionPanelBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) {
  if (TransitionPanel* t = TransitionPanel::Instance()) t->Hide();
}
