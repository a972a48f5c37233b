#pragma once
// PowerupHolder: the power-up objects of the scene, one per row of kPowerupKinds
// (play/powerups/PowerupKinds.h), each named after its power-up (which is also the name
// of the boost asset that fires it) and set up from its row (behaviour, decorations) and
// its entry in assets/Powerups/Powerups.json (flags, radius, sizes, counts).
#include <string>

#include "foundation/AssetFolder.h"

namespace engine {
class SceneObject;
}

struct PowerupHolder {
  /// Creates the power-up objects as children of `holder`, tuned from the asset at
  /// `tuningPath` (an unreadable one is logged and they run on defaults). A power-up
  /// without a behaviour is logged as an error naming it; returns how many there were.
  static int Build(engine::SceneObject& holder, const std::string& tuningPath = AssetFolder("Powerups/Powerups.json"));
};
