#include "screens/framework/TransitionPanel.h"

#include "engine/core/SceneObject.h"

void TransitionPanel::Show(DoorsClosedDelegate doorsClosed) {
  doorsClosedDelegate = std::move(doorsClosed);
  showRequested = true;
  engine::SceneObject& self = GetSceneObject();
  // Past the shut point the doors would only open and hide: switching the transition
  // off and on again plays its doors from the start, so they close for this callback.
  if (doorsShut && self.ActiveSelf()) self.SetActive(false);
  doorsShut = false;
  self.SetActive(true);
}

void TransitionPanel::Hide() { GetSceneObject().SetActive(false); }

bool TransitionPanel::IsShowing() const { return GetSceneObject().ActiveSelf(); }

void TransitionPanel::DoorsClosedInAnim() {
  // cleared before it runs: the callback may show the transition again
  DoorsClosedDelegate callback = std::move(doorsClosedDelegate);
  doorsClosedDelegate = nullptr;
  doorsShut = true;
  if (callback) callback();
}

void TransitionPanel::Start() {
  if (!showRequested) GetSceneObject().SetActive(false);
}

bool TransitionPanel::OnAnimationEvent(std::string_view name) {
  if (name == "DoorsClosedInAnim") {
    DoorsClosedInAnim();
    return true;
  }
  if (name == "TransitionCompleteInAnim") {
    TransitionCompleteInAnim();
    return true;
  }
  return false;
}
