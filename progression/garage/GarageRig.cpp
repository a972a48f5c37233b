#include "progression/garage/GarageRig.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "foundation/Poolable.h"
#include "progression/CharacterObject.h"
#include "world/WorldPiece.h"
#include "world/WorldTemplates.h"

Poolable* GarageRig::TemplateFor(const CharacterObject& character) {
  const engine::SceneObject* car = character.Player();
  if (!car) return nullptr;
  const std::string model = car->Name();
  return WorldTemplates::Register("Garage." + model, [model](engine::SceneObject& rig) {
    rig.AddComponent<Poolable>();
    engine::SceneObject& body = engine::SceneObject::Create("Model", &rig);
    body.AddComponent<WorldPiece>().kind = WorldPiece::Kind::CarModel;
    WorldVisuals::Apply(body, model);
    engine::Animator& animator = rig.AddComponent<engine::Animator>();
    animator.SetController(engine::AnimatorControllers::Load(ControllerPath));
    // The garage is switched off for every run: the car is still idling when it is back.
    animator.SetKeepStateOnDisable(true);
    // Menus that stop game time still show the car moving.
    animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  });
}
