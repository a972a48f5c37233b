#include "foundation/TextEffect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"

void TextEffect::Awake() {
  text = GetSceneObject().GetComponentInChildren<engine::TextMesh>(true);
  if (!text) engine::Log::Error("TextEffect on '" + GetSceneObject().Name() + "' has no TextMesh");
}
