#include "engine/ui/SelfRaycaster.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SelfRaycaster::Awake() { RectTransform::Of(GetSceneObject()); }

}  // namespace engine
