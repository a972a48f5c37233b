#pragma once
// The screens' animator state behaviours, registered by name for the controllers under
// assets/animations/ui/: "PanelHideBehaviour", "TransitionPanelBehaviour" and
// "RandomAnimationBehaviour".
#include "engine/anim/StateBehaviour.h"

/// Sits on a panel's hide state: once the state has played through, the panel's hide
/// ends with the controller's "IsClosing" as the closing flag.
class PanelHideBehaviour : public engine::StateBehaviour {
 public:
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

/// Sits on the door transition's doors-shut state: entering it runs the stored
/// callback once; leaving it hides the transition.
class TransitionPanelBehaviour : public engine::StateBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

class ScreenBehaviours {
 public:
  /// Registers every behaviour above (and RandomAnimationBehaviour); safe to repeat.
  static void Register();
};
