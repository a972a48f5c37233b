/*
 * Works out where a camera rig stands and how it is turned. Enabling a rig stamps it, registers it
 * and drops its old state; each update then eases the position towards the target, aims from that
 * new position and stores the pose for others to read.
 */
#include "engine/render/VirtualCamera.h"

#include <atomic>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextActivation{1};
}  // namespace

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  if (glm::length(forward) < 1e-6f) return IdentityRotation();
  const Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);  // looking straight up or down
  if (glm::length(r) < 1e-6f) r = Vector3(1, 0, 0);
  r = glm::normalize(r);
  // f and r are perpendicular unit vectors here, so u needs no normalising and the matrix is a
  // pure rotation, as quat_cast requires.
  const Vector3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

SceneObject* VirtualCamera::Follow() const { return follow_.Get(); }
void VirtualCamera::SetFollow(SceneObject* target) { follow_ = Handle<SceneObject>(target); }
SceneObject* VirtualCamera::LookAt() const { return lookAt_.Get(); }
void VirtualCamera::SetLookAt(SceneObject* target) { lookAt_ = Handle<SceneObject>(target); }

void VirtualCamera::OnEnable() {
  activationStamp_ = nextActivation++;
  haveState_ = false;  // a rig coming back snaps to its target instead of drifting in
  RenderRegistry::Get().rigs.Add(this, registrySlot_);
}

void VirtualCamera::OnDisable() {
  if (registrySlot_ >= 0) RenderRegistry::Get().rigs.Remove(registrySlot_);
}

void VirtualCamera::UpdateState(float dt) {
  const Transform& own = GetTransform();
  Vector3 target = own.Position();
  if (SceneObject* f = follow_.Get()) target = f->GetTransform().Position() + followOffset_;
  if (!haveState_) {
    state_.position = target;
  } else {
    for (int axis = 0; axis < 3; ++axis) {
      // exponential approach: about 95% of the gap closed in `damping` seconds
      const float d = damping_[axis];
      // For a still target, two steps of dt / 2 leave the same gap as one of dt, so the easing
      // does not depend on the frame rate. With d = 0.5 and dt = 0.1, k is 1 - e^-0.6, about 0.45.
      const float k = d > 0.0f ? 1.0f - std::exp(-3.0f * dt / d) : 1.0f;
      state_.position[axis] += (target[axis] - state_.position[axis]) * k;
    }
  }
  if (SceneObject* l = lookAt_.Get()) {
    state_.rotation = LookRotation(l->GetTransform().Position() + lookAtOffset_ - state_.position, Vector3(0, 1, 0));
  } else {
    state_.rotation = own.Rotation();
  }
  state_.fieldOfView = fieldOfView_;
  haveState_ = true;
}

}  // namespace engine
