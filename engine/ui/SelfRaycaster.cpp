/*
 * Enters the component in its object's RectTransform on waking and withdraws it on destruction.
 */
#include "engine/ui/SelfRaycaster.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SelfRaycaster::Awake() { RectTransform::Of(GetSceneObject()).NoteSelfRaycaster(this, true); }

void SelfRaycaster::OnDestroy() {
  // Looked up without Of, which would add a missing RectTransform here.
  if (RectTransform* rt = GetSceneObject().GetComponent<RectTransform>()) rt->NoteSelfRaycaster(this, false);
}

}  // namespace engine
