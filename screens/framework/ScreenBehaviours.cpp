/*
 * Registers the state behaviours by name, once.
 */
#include "screens/framework/ScreenBehaviours.h"

#include "engine/anim/StateBehaviour.h"
#include "screens/framework/PanelHideBehaviour.h"
#include "screens/framework/RandomAnimationBehaviour.h"
#include "screens/framework/TransitionPanelBehaviour.h"

void ScreenBehaviours::Register() {
  // The three are registered together, so finding the first name means an earlier call already did
  // the work.
  if (engine::StateBehaviours::IsRegistered("PanelHideBehaviour")) return;
  engine::StateBehaviours::Register<PanelHideBehaviour>("PanelHideBehaviour");
  engine::StateBehaviours::Register<TransitionPanelBehaviour>("TransitionPanelBehaviour");
  engine::StateBehaviours::Register<RandomAnimationBehaviour>("RandomAnimationBehaviour");
}
