#include "progression/ProgressionObjects.h"

#include "engine/core/SceneObject.h"
#include "world/boosts/BoostLibrary.h"
#include "progression/CharacterManager.h"
#include "progression/GachaManager.h"
#include "progression/GarageScene.h"
#include "progression/PlayerManager.h"
#include "world/Game.h"
#include "world/WorldContent.h"

engine::SceneObject& BuildProgressionObjects(engine::SceneObject* parent) {
  // Each active boost places its own power pellet while its character plays. The boost
  // assets outlive the scene, so every new scene hands them its own pellet templates.
  for (const auto& boost : BoostLibrary::Shared().Boosts())
    if (boost->ActiveBoost()) boost->SetGameSprite(WorldContent::PowerPelletTemplate(boost->Name()));

  engine::SceneObject& root = engine::SceneObject::Create("Progression", parent);
  engine::SceneObject& powerups = engine::SceneObject::Create("Powerups", &root);
  root.AddComponent<PlayerManager>();
  CharacterManager& characters = root.AddComponent<CharacterManager>();
  characters.SetPowerupParent(&powerups);
  root.AddComponent<GachaManager>();
  // The garage follows the session's views and car switches, whenever it is built.
  if (Game* game = Game::Instance()) GarageScene::ConnectToSession(*game);
  return root;
}
