/*
 * Each ManualUpdate picks a rig, advances it and copies its pose to the object's transform and, if
 * there is one, the Camera beside it. When the choice changes, the present pose is stored and
 * mixed towards the new rig's over the blend time. Rigs and brains meet through the shared
 * RenderRegistry.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

// Eases in and out with zero slope at both ends: 0.25 gives 0.0625 * 2.5 = 0.156.
float SmoothStep(float t) {
  t = Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void CameraBrain::OnEnable() { RenderRegistry::Get().brains.Add(this, registrySlot_); }
void CameraBrain::OnDisable() {
  if (registrySlot_ >= 0) RenderRegistry::Get().brains.Remove(registrySlot_);
}

VirtualCamera* CameraBrain::LiveCamera() const { return live_.Get(); }

VirtualCamera* CameraBrain::ChooseLive() const {
  // Rigs are few (a handful per scene): a scan of the enabled ones is cheapest.
  VirtualCamera* best = nullptr;
  // Only rigs sharing a channel bit with the mask compete. Highest priority wins, and equal
  // priorities go to the larger activation stamp.
  for (VirtualCamera* rig : RenderRegistry::Get().rigs.Items()) {
    if ((rig->Channel() & channelMask_) == 0) continue;
    if (!best || rig->Priority() > best->Priority() ||
        (rig->Priority() == best->Priority() && rig->ActivationStamp() > best->ActivationStamp()))
      best = rig;
  }
  return best;
}

void CameraBrain::ManualUpdate(float dt) {
  Camera* camera = GetSceneObject().GetComponent<Camera>();
  Transform& t = GetTransform();
  VirtualCamera* live = ChooseLive();
  VirtualCamera* previous = live_.Get();
  if (live != previous) {
    if (previous && live && blendTime_ > 0.0f && blendsEnabled_) {
      // start from wherever the camera is now (mid-blend included)
      blendFrom_.position = t.Position();
      blendFrom_.rotation = t.Rotation();
      blendFrom_.fieldOfView = camera ? camera->FieldOfView() : live->FieldOfView();
      blendElapsed_ = 0.0f;
      blendDuration_ = blendTime_;
    } else {
      // Equal values make IsBlending() false, which also drops a blend still running. The first
      // rig after none arrives this way, as a cut.
      blendElapsed_ = blendDuration_ = 0.0f;
    }
    live_ = Handle<VirtualCamera>(live);
  }
  // Without a rig the camera stays where it was last placed.
  if (!live) return;
  live->UpdateState(dt);
  CameraPose pose = live->State();
  if (IsBlending()) {
    // IsBlending() guarantees a duration above zero for the division. The target is the rig's
    // fresh pose, so a moving rig is followed during the blend; an overshooting last step clamps
    // to k = 1 and lands exactly on it.
    blendElapsed_ += dt;
    const float k = SmoothStep(blendElapsed_ / blendDuration_);
    pose.position = glm::mix(blendFrom_.position, pose.position, k);
    pose.rotation = glm::slerp(blendFrom_.rotation, pose.rotation, k);
    pose.fieldOfView = Lerp(blendFrom_.fieldOfView, pose.fieldOfView, k);
  }
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation);
  if (camera) camera->SetFieldOfView(pose.fieldOfView);
}

}  // namespace engine
