#pragma once
// RandomAnimationBehaviour: on an idle state, picks a random variation now and then: the
// integer parameter `randomNumberParameter` goes to 0 on entry and, after a random 5-7
// seconds of game time (while the controller's "IsIdle" is set on entry), to a random
// 1..randomChoices; the controller plays that variation and comes back.
#include <string>

#include "engine/anim/StateBehaviour.h"

class RandomAnimationBehaviour : public engine::StateBehaviour {
 public:
  std::string randomNumberParameter = "RandomIdle";
  /// Carried with the data; the condition tested is always "IsIdle".
  std::string conditionParameter = "IsIdle";
  int randomChoices = 3;
  float exitTimeMin = 5.0f;
  float exitTimeMax = 7.0f;
  float exitTime = 0.0f;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};
