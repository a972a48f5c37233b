#include "scenes/RunWorldScene.h"

#include "engine/core/SceneObject.h"
#include "foundation/Poolable.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "world/Game.h"
#include "world/Layer.h"
#include "world/Tag.h"
#include "world/WorldContent.h"
#include "world/scenery/Clouds.h"
#include "world/scenery/GameProps.h"
#include "world/scenery/SegmentTracker.h"

Game& BuildRunWorld() {
  Game::Init();
  Layer::Initialize();

  // Characters' cars are the same car models enemies drive, so an enemy can tell when
  // it would look like the player and pick another.
  CharacterManager::SetPlayerTemplateFactory([](CharacterObject& character, engine::SceneObject&) {
    Poolable* model = WorldContent::CarModelTemplate(character.Name() + "Car");
    return model ? &model->GetSceneObject() : nullptr;
  });

  // Built inactive: every field is in place before the session registers, and the
  // components that read the session on creation come after it.
  engine::SceneObject& root = engine::SceneObject::Create("Game");
  root.SetActive(false);

  engine::SceneObject& car = engine::SceneObject::Create("PlayerCar", &root);
  car.SetTag(std::string(Tag::Player));
  car.SetLayer(Layer::Player);
  Poolable& carPoolable = car.AddComponent<Poolable>();
  car.SetActive(false);

  Game& game = root.AddComponent<Game>();
  game.playerInstance = &carPoolable;
  game.visibleRowsAbove = 24;
  game.visibleRowsBelow = 10;
  WorldContent::Assign(game);

  root.AddComponent<GameProps>();
  root.AddComponent<SegmentTracker>();

  engine::SceneObject& clouds = engine::SceneObject::Create("Clouds", &root);
  clouds.SetTag(std::string(Tag::Clouds));
  clouds.SetLayer(Layer::Clouds);
  clouds.AddComponent<Clouds>();

  root.SetActive(true);
  return game;
}
