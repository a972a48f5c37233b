#include "engine/render/PortraitStudio.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {

// Several pictures may be asked for in one frame (a strip of cars): each gets its own
// booth, ten units apart, with its own camera.
constexpr float BoothSpacing = 10.0f;

struct StudioState : Service {
  long long frame = -1;
  int boothsUsed = 0;
};

}  // namespace

std::shared_ptr<Texture> PortraitStudio::Capture(SceneObject& subject, int size, const Shot& shot) {
  Engine& engine = Engine::Current();
  StudioState& state = engine.GetService<StudioState>();
  if (state.frame != Time::FrameCount()) {
    state.frame = Time::FrameCount();
    state.boothsUsed = 0;
  }
  const int booth = state.boothsUsed++;

  SceneObject* studio = engine.FindObject("PortraitStudio");
  if (!studio) {
    studio = &SceneObject::Create("PortraitStudio");
    SceneObject::DontDestroyOnLoad(*studio);
  }
  const std::string cameraName = "PortraitCamera" + std::to_string(booth);
  SceneObject* camObj = studio->FindChild(cameraName);
  if (!camObj) {
    camObj = &SceneObject::Create(cameraName, studio);
    camObj->AddComponent<Camera>().SetEnabled(false);  // renders only when asked
  }
  Camera& camera = *camObj->GetComponent<Camera>();
  const Vector3 spot = Position() + Vector3(BoothSpacing * static_cast<float>(booth), 0.0f, 0.0f);
  subject.SetParent(nullptr, false);
  subject.GetTransform().SetPosition(spot);
  const Vector3 eye = spot + shot.cameraOffset;
  camObj->GetTransform().SetPosition(eye);
  camObj->GetTransform().SetRotation(LookRotation(spot + shot.lookAtOffset - eye));
  camera.SetFieldOfView(shot.fieldOfView);
  camera.SetBackgroundColor(shot.background);
  camera.SetClipPlanes(0.1f, BoothSpacing * 0.5f);  // sees its own booth only, never the world far above
  auto texture = std::make_shared<Texture>(size, size, "Portrait of " + subject.Name());
  camera.SetTargetTexture(texture);
  camera.ClearRenderRequest();
  camera.RequestRender();
  return texture;
}

}  // namespace engine
