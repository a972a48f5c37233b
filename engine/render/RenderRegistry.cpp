#include "engine/render/RenderRegistry.h"

#include "engine/core/Time.h"
#include "engine/render/CameraBrain.h"

namespace engine {

RenderRegistry::RenderRegistry() {
  // Sized for a full street on screen, so pieces and effects coming into view during a
  // run never grow the lists.
  meshRenderers.Reserve(8192);
  texts.Reserve(256);
  particles.Reserve(256);
  cameras.Reserve(16);
  brains.Reserve(8);
  rigs.Reserve(16);
  lights.Reserve(4);
  renderRequests.reserve(16);
  cameraSystem_ = Engine::Current().AddSystem(FramePhase::Cameras, 0, [this] {
    const float dt = Time::UnscaledDeltaTime();
    // a brain's update never enables or disables another brain, so walking is safe
    for (CameraBrain* brain : brains.Items()) brain->ManualUpdate(dt);
  });
}

RenderRegistry::~RenderRegistry() = default;  // the engine drops its systems itself

}  // namespace engine
