#include "app/IconRender.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/PortraitStudio.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"

namespace {
// The garage has put the selected car on its turntable and dressed it by then.
constexpr long long PoseFrame = 30;
// The frame after that draws the picture; give up if it has not come some frames later.
constexpr long long GiveUpFrame = PoseFrame + 30;
}  // namespace

void IconRender::Install(engine::Engine& engine, std::string path, int size) {
  path_ = std::move(path);
  size_ = size;
  engine.AddSystem(engine::FramePhase::LateUpdate, 2000, [this] { Step(); });
}

void IconRender::Step() {
  if (written_ || failed_) return;
  const long long frame = engine::Time::FrameCount();
  if (frame == PoseFrame) {
    engine::SceneObject* car = engine::Engine::Current().FindObject("DisplayCar");
    if (!car) {
      engine::Log::Error("No icon drawn: the garage's display car is missing");
      failed_ = true;
      engine::Application::Quit();
      return;
    }
    // Three-quarters from the front and a little above, filling the square; the clear
    // background lets the desktop's own colour show around the car.
    engine::PortraitStudio::Shot shot;
    shot.cameraOffset = {-0.3f, 1.25f, -2.6f};
    shot.lookAtOffset = {0.0f, 0.3f, 0.0f};
    shot.fieldOfView = 26.0f;
    shot.background = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    picture_ = engine::PortraitStudio::Capture(*car, size_, shot);
    blankRevision_ = picture_->Revision();
    return;
  }
  if (!picture_) return;
  if (picture_->Revision() != blankRevision_) {
    std::string error;
    if (!engine::Screenshot::WritePng(path_, size_, size_, picture_->Pixels(), error)) {
      engine::Log::Error("No icon drawn: " + error);
      failed_ = true;
    } else {
      engine::Log::Info("Icon of " + std::to_string(size_) + " pixels written to " + path_);
      written_ = true;
    }
    engine::Application::Quit();
  } else if (frame >= GiveUpFrame) {
    engine::Log::Error("No icon drawn: the renderer never drew the picture");
    failed_ = true;
    engine::Application::Quit();
  }
}
