#include "scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "play/PlayerSetup.h"
#include "progression/CharacterManager.h"
#include "progression/ProgressionObjects.h"
#include "scenes/CarPortraits.h"
#include "scenes/GarageSet.h"
#include "scenes/RunWorldScene.h"
#include "scenes/WorldLook.h"
#include "screens/ScreensObjects.h"
#include "world/Game.h"
#include "world/WorldTemplates.h"

void RegisterGameScenes() {
  // "Main" holds the run world, the garage and the screens. Each folder's registration
  // place is called in layer order: world and play (the run world), progression, the
  // garage, the screens.
  engine::Scenes::Register("Main", [](engine::Scene&) {
    Game& world = BuildRunWorld();
    engine::SceneObject& progression = BuildProgressionObjects();
    if (engine::SceneObject* powerups = progression.FindChild("Powerups")) {
      BuildPowerups(*powerups);
      // The character manager looked for its power-up before the objects existed.
      if (CharacterManager* characters = CharacterManager::Instance()) characters->SetBoosts();
    }
    BuildGarage();
    // The run's light comes after the garage's, which keeps its own in the menu.
    WorldVisuals::Apply(world.GetSceneObject(), WorldLook::SunlightLook);
    // The interface last: the panel manager finds the panels as it registers.
    BuildScreens();
    // the cars' pictures for the menus, when the game draws
    if (CarPortraits::Installed()) engine::SceneObject::Create("CarPortraits").AddComponent<CarPortraits>();
  });
}

std::string FirstSceneName() { return "Main"; }
