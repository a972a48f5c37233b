/*
 * Tells the object's RectTransform, added if absent, that a mask is present, and withdraws that on
 * destruction.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask::Awake() { RectTransform::Of(GetSceneObject()).NoteMask(this, true); }

void RectMask::OnDestroy() {
  if (RectTransform* rt = GetSceneObject().GetComponent<RectTransform>()) rt->NoteMask(this, false);
}

}  // namespace engine
