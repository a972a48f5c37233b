#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace engine {

TweenHandle CanvasGroup::DoFade(float endAlpha, float duration) {
  CanvasGroup* self = this;
  return Tweens::To([self] { return self->alpha_; }, [self](float a) { self->alpha_ = a; }, endAlpha, duration)
      .SetTarget(this)
      .SetLink(GetSceneObject());
}

}  // namespace engine
