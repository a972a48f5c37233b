#include "scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "progression/ProgressionObjects.h"
#include "scenes/RunWorldScene.h"

void RegisterGameScenes() {
  // "Main" holds the run world, the garage and the screens; each subsystem adds its
  // objects as it comes.
  engine::Scenes::Register("Main", [](engine::Scene&) {
    BuildRunWorld();
    BuildProgressionObjects();
  });
}

std::string FirstSceneName() { return "Main"; }
