/*
 * Fades a group's alpha through a tween tied to its object, and reports the group to the
 * RectTransform when it comes and goes.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenHandle CanvasGroup::DoFade(float endAlpha, float duration) {
  CanvasGroup* self = this;
  return Tweens::To([self] { return self->alpha_; }, [self](float a) { self->alpha_ = a; }, endAlpha, duration)
      .SetTarget(this)
      .SetLink(GetSceneObject());
}

void CanvasGroup::Awake() { RectTransform::Of(GetSceneObject()).NoteGroup(this, true); }

void CanvasGroup::OnDestroy() {
  // The RectTransform may already be gone during destruction, hence the null test.
  if (RectTransform* rt = GetSceneObject().GetComponent<RectTransform>()) rt->NoteGroup(this, false);
}

}  // namespace engine
