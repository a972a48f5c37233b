#include "scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "play/PlayerSetup.h"
#include "progression/CharacterManager.h"
#include "progression/ProgressionObjects.h"
#include "scenes/AnalyticsEvents.h"
#include "scenes/CarPortraits.h"
#include "scenes/GarageSet.h"
#include "scenes/RunWorldScene.h"
#include "scenes/WorldLook.h"
#include "screens/ScreensObjects.h"
#include "screens/ads/TestAdLayout.h"
#include "screens/debug/MainMenuDebug.h"
#include "screens/framework/PanelManager.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/splash/SplashLayout.h"
#include "services/notifications/BWNotificationManager.h"
#include "services/startup/PermissionManager.h"
#include "world/Game.h"
#include "world/WorldTemplates.h"

void RegisterGameScenes() {
  // The first scene: the version, the splash picture, on the first launch the terms of
  // use and the notification prompt; then it loads "Main".
  engine::Scenes::Register("Splash", [](engine::Scene&) { BuildSplashScene(); });
  // "Main" holds the run world, the garage and the screens. Each folder's registration
  // place is called in layer order: world and play (the run world), progression, the
  // garage, the screens.
  engine::Scenes::Register("Main", [](engine::Scene&) {
    // The splash makes the notification manager only on the launch that asks for the
    // opt-in; every other launch gets it here.
    if (!Brindlewick::BWNotificationManager::Instance()) Brindlewick::BWNotificationManager::CreateInstance();
    engine::SceneObject::Create("PermissionManager").AddComponent<PermissionManager>();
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
    // The test network's ad covers every screen (the last panel); the testers' buttons
    // show with the menu.
    if (PanelManager* panels = PanelManager::Instance()) {
      BuildTestAdPanel(panels->GetSceneObject());
      panels->ReloadAllPanels();
      if (MainMenuPanel* menu = panels->GetPanel<MainMenuPanel>())
        menu->GetSceneObject().AddComponent<MainMenuDebug>();
    }
    // the cars' pictures for the menus, when the game draws
    if (CarPortraits::Installed()) engine::SceneObject::Create("CarPortraits").AddComponent<CarPortraits>();
    ConnectAnalyticsEvents();
  });
}

std::string FirstSceneName() { return "Splash"; }
