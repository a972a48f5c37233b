#pragma once
// PlatformLifecycle: the persistent component through which the platform services hear
// of the application's pause and resume. Pausing is a safe moment to fold the
// preference store's log into its database (the player may never come back); resuming
// is when remote settings are checked for news. Installing it also has the store
// commit each frame's changes at the frame's end.
#include "engine/core/Component.h"

namespace engine {

class PlatformLifecycle : public Component {
 public:
  /// Adds the component on a persistent object of the current engine, once, and the
  /// preference store's frame-end commit.
  static PlatformLifecycle& Install();

  void Start() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace engine
