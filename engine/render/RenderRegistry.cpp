#include "engine/render/RenderRegistry.h"

#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"

namespace engine {

RenderRegistry::RenderRegistry() {
  cameraSystem_ = Engine::Current().AddSystem(FramePhase::Cameras, 0, [this] {
    const float dt = Time::UnscaledDeltaTime();
    // a brain's update never enables or disables another brain, so walking is safe
    for (CameraBrain* brain : brains.Items()) brain->ManualUpdate(dt);
  });
}

RenderRegistry::~RenderRegistry() = default;  // the engine drops its systems itself

}  // namespace engine
