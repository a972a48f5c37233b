#pragma once
// PanelHideBehaviour: sits on a panel's hide state: once the state has played through,
// the panel's hide ends with the controller's "IsClosing" as the closing flag.
#include "engine/anim/StateBehaviour.h"

class PanelHideBehaviour : public engine::StateBehaviour {
 public:
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};
