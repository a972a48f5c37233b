/*
 * Builds a stretched root with a left and a right door, then adds the animator and the
 * TransitionPanel that answers its events.
 */
#include "screens/framework/TransitionPanelLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SelfRaycaster.h"
#include "screens/framework/TransitionPanel.h"
#include "screens/kit/Theme.h"
#include "screens/kit/UiKit.h"

void BuildTransitionPanel(engine::SceneObject& ui) {
  using namespace UiKit;
  engine::SceneObject& o = Element("TransitionPanel", ui);
  engine::RectTransform::Of(o).Stretch();
  o.AddComponent<engine::SelfRaycaster>();  // no touches while the doors move
  for (int side = 0; side < 2; ++side) {
    engine::SceneObject& door = Element(side == 0 ? "LeftDoor" : "RightDoor", o);
    auto& rt = engine::RectTransform::Of(door);
    rt.SetAnchors({side == 0 ? 0.0f : 0.5f, 0.0f}, {side == 0 ? 0.5f : 1.0f, 1.0f});
    // The anchors give a door half the parent's width and this adds 20: under a 1080 wide parent,
    // 540 + 20 = 560.
    rt.SetSizeDelta({20.0f, 0.0f});  // a little overlap where the doors meet
    door.GetTransform().SetLocalPosition({side == 0 ? -560.0f : 560.0f, 0.0f, 0.0f});
    Card(door, Theme::DoorColour, 30.0f);
  }
  AnimatorOn(o, "Transition.json");
  o.AddComponent<TransitionPanel>();
}
