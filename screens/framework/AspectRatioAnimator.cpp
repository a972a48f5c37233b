/*
 * Turns the screen's width-to-height ratio into a time on the clip and samples the object there,
 * on waking and again when the ratio differs from the last one seen.
 */
#include "screens/framework/AspectRatioAnimator.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "foundation/BWLog.h"

void AspectRatioAnimator::Apply() {
  const engine::Vector2 screen = engine::Input::ScreenSize();
  if (screen.y <= 0.0f) return;
  const float ratio = screen.x / screen.y;
  // Exact comparison works because an unchanged screen repeats the same division.
  if (ratio == currentAspectRatio) return;
  currentAspectRatio = ratio;
  if (!clip) return;
  const float span = endAspectRatio - startAspectRatio;
  // With the default limits a 10:16 screen has ratio 0.625, so t = 0.0625 / 0.1875 = 1/3 of the
  // clip. Equal limits would divide by zero and give the first frame instead.
  const float t = span != 0.0f ? std::clamp((ratio - startAspectRatio) / span, 0.0f, 1.0f) : 0.0f;
  engine::Animator::SampleClip(GetSceneObject(), *clip, t * clip->length);
}

void AspectRatioAnimator::RemoveTemporaryAnimation() {
  if (engine::Animator* a = GetSceneObject().GetComponent<engine::Animator>()) {
    Brindlewick::BWLog::Log("Removing temporary animation from AspectRatioAnimator: " + GetSceneObject().Name());
    engine::SceneObject::Destroy(*a);
  }
}
