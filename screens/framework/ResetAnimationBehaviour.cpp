/*
 * Samples `resetClip` at time zero on disable, when one is set.
 */
#include "screens/framework/ResetAnimationBehaviour.h"

#include "engine/anim/Animator.h"

void ResetAnimationBehaviour::OnDisable() {
  if (resetClip) engine::Animator::SampleClip(GetSceneObject(), *resetClip, 0.0f);
}
