/*
 * Builds the tutorial's scene objects: the manager under the given UI object, and the hand, whose
 * hint component is pointed at the hand's own transform.
 */
#include "screens/tutorial/TutorialObjects.h"

#include "engine/core/SceneObject.h"
#include "screens/tutorial/FTUHandLook.h"
#include "screens/tutorial/FTUHandManager.h"
#include "screens/tutorial/FTUManager.h"

void BuildTutorial(engine::SceneObject& ui) {
  engine::SceneObject& tutorial = engine::SceneObject::Create("FTUManager", &ui);
  tutorial.AddComponent<FTUManager>();
  engine::SceneObject& hand = BuildFTUHand();
  FTUHandManager& hints = hand.AddComponent<FTUHandManager>();
  hints.hand = &hand.GetTransform();
}
