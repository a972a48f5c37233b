/*
 * Finds the label once in Awake, searching the object and its children, and logs an error without
 * one.
 */
#include "foundation/TextEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "foundation/BWLog.h"

void TextEffect::Awake() {
  text = GetSceneObject().GetComponentInChildren<engine::TextMesh>(true);
  if (!text) Brindlewick::BWLog::LogError("TextEffect on '" + GetSceneObject().Name() + "' has no TextMesh");
}
