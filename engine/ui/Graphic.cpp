/*
 * Lets animation clips and tweens drive a graphic's colour channels, and keeps its RectTransform's
 * note of it in step with its lifetime.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Graphic::SetAnimatedFloat(std::string_view property, float value) {
  if (property == "alpha" || property == "color.a") color_.a = value;
  else if (property == "color.r") color_.r = value;
  else if (property == "color.g") color_.g = value;
  else if (property == "color.b") color_.b = value;
  else return false;
  return true;
}

TweenHandle Graphic::DoFade(float endAlpha, float duration) {
  Graphic* self = this;
  // Both lambdas hold a bare pointer to this graphic.
  return Tweens::To([self] { return self->color_.a; }, [self](float a) { self->color_.a = a; }, endAlpha, duration)
      .SetTarget(this)
      .SetLink(GetSceneObject());
}

void Graphic::Awake() { RectTransform::Of(GetSceneObject()).NoteGraphic(this, true); }

void Graphic::OnDestroy() {
  // Avoids RectTransform::Of here, as that would add a component to an object being destroyed.
  if (RectTransform* rt = GetSceneObject().GetComponent<RectTransform>()) rt->NoteGraphic(this, false);
}

}  // namespace engine
