/*
 * Switches the object and records that, so Start leaves the choice alone.
 */
#include "screens/framework/UIBlocker.h"

#include "engine/core/SceneObject.h"

bool UIBlocker::IsEnabled() const { return GetSceneObject().ActiveSelf(); }
void UIBlocker::Enable(bool enable) {
  switched = true;
  GetSceneObject().SetActive(enable);
}
