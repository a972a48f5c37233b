#include "progression/GarageScene.h"

#include "engine/core/SceneObject.h"
#include "foundation/ObjectPool.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GaragePlayer.h"
#include "world/Game.h"

void GarageScene::Initialize() {
  // The scene's car is reused in place by the pool rather than copied.
  if (garagePlayerInstance) garagePlayerInstance->SetTemplate(garagePlayerInstance);
}

void GarageScene::Start() { InitializeGame(); }

void GarageScene::InitializeGame() {
  if (!garagePlayerInstance) return;
  const engine::Vector3 position = garagePlayerInstance->GetTransform().LocalPosition();
  Poolable* spawned = ObjectPool::Spawn(garagePlayerInstance, position, &GetSceneObject());
  if (auto* car = dynamic_cast<GaragePlayer*>(spawned)) garagePlayerInstance = car;
  PrepareEveryRig();
  garagePlayerInstance->SetRig(CarTemplate(SelectedCharacter()));
}

void GarageScene::ShowCamera(bool show) {
  GetSceneObject().SetActive(show);
  // A rig given while the garage was off could not find its animator under the inactive
  // garage; giving the same rig again now finds it and sets it idling.
  if (show && garagePlayerInstance && garagePlayerInstance->Rig())
    garagePlayerInstance->SetRig(garagePlayerInstance->Rig()->Template());
}

void GarageScene::SwitchCharacter() {
  if (!garagePlayerInstance) return;
  const CharacterObject* character = SelectedCharacter();
  garagePlayerInstance->SetRig(CarTemplate(character));
  SetGaragePlayerVisible(character && character->IsUnlocked());
}

void GarageScene::SetGaragePlayerVisible(bool visible) {
  if (!visible && garagePlayerInstance) garagePlayerInstance->SetRig(nullptr);
}

void GarageScene::AnimateCharacterSwap() {
  if (garagePlayerInstance) garagePlayerInstance->TriggerAnimation("CharacterSwap");
}

void GarageScene::AnimateCharacterLevelUp(bool unlock) {
  if (garagePlayerInstance) garagePlayerInstance->TriggerAnimation(unlock ? "CharacterUnlock" : "CharacterLevelUp");
}

Poolable* GarageScene::CarTemplate(const CharacterObject* character) {
  if (!character) return nullptr;
  for (const KnownRig& known : knownRigs)
    if (known.character == character) return known.rig;
  Poolable* rig = nullptr;
  if (rigTemplateFor) {
    rig = rigTemplateFor(*character);
  } else if (engine::SceneObject* car = character->Player()) {
    rig = car->GetComponent<Poolable>();
  }
  knownRigs.push_back({character, rig});
  return rig;
}

void GarageScene::PrepareEveryRig() {
  // A draw can unlock any car in the middle of a session: its rig and the copy the display
  // car wears are made now, with the scene, so the reveal builds nothing.
  const CharacterManager* characters = CharacterManager::Instance();
  if (!characters) return;
  knownRigs.reserve(characters->Characters().size());
  for (const CharacterObject* character : characters->Characters())
    ObjectPool::Prewarm(CarTemplate(character), 1, &garagePlayerInstance->GetSceneObject());
}

const CharacterObject* GarageScene::SelectedCharacter() {
  CharacterManager* characters = CharacterManager::Instance();
  return characters ? characters->SelectedCharacter() : nullptr;
}

void GarageScene::ConnectToSession(Game& game) {
  // One token for both: the listeners reach the current garage, not one object.
  static const char token = 0;
  game.OnShowGarage.AddListener(&token, [](bool show) {
    if (GarageScene* garage = Instance()) garage->ShowCamera(show);
  });
  game.OnCharacterSwitched.AddListener(&token, [] {
    if (GarageScene* garage = Instance()) garage->SwitchCharacter();
  });
}
