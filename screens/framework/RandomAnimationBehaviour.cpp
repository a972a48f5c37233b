/*
 * Draws a delay on state entry, counts it down, and sets the variation once; exitTime at or below
 * 0 then stops further updates.
 */
#include "screens/framework/RandomAnimationBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

// Idle variations are only seen: they draw from the cosmetic stream.
void RandomAnimationBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  animator.SetInteger(randomNumberParameter, 0);
  if (animator.GetBool("IsIdle")) exitTime = engine::Random::Cosmetic().Range(exitTimeMin, exitTimeMax);
}

void RandomAnimationBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&) {
  if (exitTime <= 0.0f) return;
  exitTime -= engine::Time::DeltaTime();
  // The upper bound is exclusive: 3 choices give Range(1, 4), so 1, 2 or 3.
  if (exitTime <= 0.0f)
    animator.SetInteger(randomNumberParameter, engine::Random::Cosmetic().Range(1, randomChoices + 1));
}
