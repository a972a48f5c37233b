#pragma once
// TransitionPanelBehaviour: sits on the door transition's doors-shut state: entering it
// runs the stored callback once; leaving it hides the transition.
#include "engine/anim/StateBehaviour.h"

class TransitionPanelBehaviour : public engine::StateBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};
