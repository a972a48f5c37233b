#include "scenes/RunWorldScene.h"

#include "scenes/RunWorldSettings.h"
#include "scenes/WorldLook.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "foundation/Poolable.h"
#include "play/Player.h"
#include "play/PlayerSetup.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "world/Game.h"
#include "world/Layer.h"
#include "world/Tag.h"
#include "world/WorldContent.h"
#include "world/WorldTemplates.h"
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

  Player& player = BuildPlayerCar(root);
  engine::SceneObject& car = player.GetSceneObject();
  // Among look-alike enemy cars, the player's own stands out by a ring under it.
  WorldVisuals::Apply(car, WorldLook::PlayerGlowLook);

  Game& game = root.AddComponent<Game>();
  game.playerInstance = &player;
  ConnectPlayerToSession(game);
  const RunWorldSettings settings = RunWorldSettings::Load();
  game.Streaming().visibleRowsAbove = settings.visibleRowsAbove;
  game.Streaming().visibleRowsBelow = settings.visibleRowsBelow;
  game.Music().garageBackgroundMusic = settings.garageMusic;
  game.Music().inGameIntroMusic = settings.inGameIntroMusic;
  game.Music().inGameMusic = settings.inGameMusic;
  // The enemy cars with their behaviour first: the session's content keeps a template
  // already registered under a name.
  RegisterPlayTemplates();
  WorldContent::Assign(game);

  // The run's camera and its two rigs: one follows the car, the crash rig takes over
  // (blending) when the car crashes. The garage keeps its own camera.
  engine::SceneObject& cameraObject = engine::SceneObject::Create("GameCamera", &root);
  cameraObject.SetTag("MainCamera");
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  // About nine columns across; the top of the picture is some 21 rows ahead, where the
  // fade to the sky is nearly complete, so rows streamed in further up never pop.
  camera.SetFade(22.0f, 32.0f);
  camera.SetClipPlanes(0.5f, 200.0f);
  // The run's rigs are on the default channel; the garage has its own camera and rigs.
  cameraObject.AddComponent<engine::CameraBrain>().SetChannelMask(1);
  WorldVisuals::Apply(cameraObject, WorldLook::GameCameraLook);
  game.Cameras().gameCamera = &camera;
  auto rig = [&](const char* name, int priority, engine::Vector3 offset, float fov) -> engine::VirtualCamera& {
    engine::SceneObject& object = engine::SceneObject::Create(name, &root);
    engine::VirtualCamera& virtualCamera = object.AddComponent<engine::VirtualCamera>();
    virtualCamera.SetPriority(priority);
    virtualCamera.SetFollow(&car);
    virtualCamera.SetFollowOffset(offset);
    virtualCamera.SetLookAt(&car);
    virtualCamera.SetLookAtOffset(engine::Vector3(0.0f, 0.0f, 4.0f));
    virtualCamera.SetFieldOfView(fov);
    return virtualCamera;
  };
  engine::VirtualCamera& follow = rig("FollowCamera", 10, engine::Vector3(0.0f, 13.0f, -7.0f), 50.0f);
  follow.SetDamping(engine::Vector3(0.4f, 0.0f, 0.15f));
  game.Cameras().gameVirtualCamera = &follow;
  engine::VirtualCamera& crash = rig("CrashCamera", 20, engine::Vector3(0.0f, 9.0f, -6.0f), 40.0f);
  // The crash rig looks at the crash itself, not at the road ahead: the wrecked car
  // sits in the middle of the picture instead of under the bottom edge.
  crash.SetLookAtOffset(engine::Vector3(0.0f, 0.0f, 0.5f));
  crash.SetEnabled(false);
  game.Cameras().crashVirtualCamera = &crash;

  root.AddComponent<GameProps>();
  root.AddComponent<SegmentTracker>();

  engine::SceneObject& clouds = engine::SceneObject::Create("Clouds", &root);
  clouds.SetTag(std::string(Tag::Clouds));
  clouds.SetLayer(Layer::Clouds);
  Clouds& wall = clouds.AddComponent<Clouds>();
  wall.minSpeed = settings.cloudMinSpeed;
  wall.startingDistanceAway = settings.cloudStartingDistanceAway;
  wall.minSpeedDistanceAway = settings.cloudMinSpeedDistanceAway;
  // The wall's front is the object's row; the trigger covers every column (and the
  // wrap) and a deep band behind, so a car can never slip through between frames.
  clouds.AddComponent<engine::BoxCollider>(engine::Vector3(13.0f, 0.5f, -10.0f), engine::Vector3(29.0f, 2.0f, 20.0f));
  WorldVisuals::Apply(clouds, WorldLook::CloudWallLook);

  root.SetActive(true);
  return game;
}
