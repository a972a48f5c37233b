#pragma once
// BWAdManagerHost: the persistent object of the ad service. It gives the networks real
// time every frame (an ad loads while game time is stopped) and tells the service when
// the application goes to and comes back from the background.
#include "engine/core/Component.h"

namespace Brindlewick {

class BWAdManagerHost : public engine::Component {
 public:
  void Update() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace Brindlewick
