#include "scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "play/powerups/PowerupHolder.h"
#include "progression/CharacterManager.h"
#include "progression/ProgressionObjects.h"
#include "scenes/GarageSet.h"
#include "scenes/RunWorldScene.h"
#include "screens/ScreensObjects.h"

void RegisterGameScenes() {
  // "Main" holds the run world, the garage and the screens; each subsystem adds its
  // objects as it comes.
  engine::Scenes::Register("Main", [](engine::Scene&) {
    BuildRunWorld();
    engine::SceneObject& progression = BuildProgressionObjects();
    if (engine::SceneObject* powerups = progression.FindChild("Powerups")) {
      PowerupHolder::Build(*powerups);
      // The character manager looked for its power-up before the objects existed.
      if (CharacterManager* characters = CharacterManager::Instance()) characters->SetBoosts();
    }
    BuildGarage();
    // The interface last: the panel manager finds the panels as it registers.
    BuildScreens();
  });
}

std::string FirstSceneName() { return "Main"; }
