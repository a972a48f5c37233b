#pragma once
// VirtualCamera: a camera rig (follow cam, crash cam, garage cam). It does not draw;
// it proposes a pose and lens for the real camera. The CameraBrain on the real camera
// shows the enabled rig of highest priority (the most recently enabled on a tie) and
// blends briefly whenever that choice changes.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

/// A camera pose and lens: what rigs propose and brains blend.
struct CameraPose {
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
};

/// The rotation whose +Z points along `forward` with +Y as close to `up` as it can be.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f));

class VirtualCamera : public Component {
 public:
  VirtualCamera() = default;

  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  /// The object whose position the rig keeps at `FollowOffset` (world space); none:
  /// the rig stays where its own object is.
  SceneObject* Follow() const;
  void SetFollow(SceneObject* target);
  const Vector3& FollowOffset() const { return followOffset_; }
  void SetFollowOffset(const Vector3& offset) { followOffset_ = offset; }
  /// Seconds to close most of the gap to the followed position, per axis (0: rigid).
  const Vector3& Damping() const { return damping_; }
  void SetDamping(const Vector3& seconds) { damping_ = seconds; }

  /// The object the rig aims at (plus `LookAtOffset`); none: the rig's own rotation.
  SceneObject* LookAt() const;
  void SetLookAt(SceneObject* target);
  const Vector3& LookAtOffset() const { return lookAtOffset_; }
  void SetLookAtOffset(const Vector3& offset) { lookAtOffset_ = offset; }

  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

  /// Channels (bit mask) this rig drives; a brain listens to some of them.
  std::uint32_t Channel() const { return channel_; }
  void SetChannel(std::uint32_t channel) { channel_ = channel; }

  /// The rig's pose after the last update.
  const CameraPose& State() const { return state_; }
  /// Advances the rig by `dt` seconds (damped follow); the brain calls it while live.
  void UpdateState(float dt);
  /// When it was last enabled (breaks priority ties: the newest wins).
  std::uint64_t ActivationStamp() const { return activationStamp_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  int priority_ = 10;
  Handle<SceneObject> follow_;
  Handle<SceneObject> lookAt_;
  Vector3 followOffset_{0.0f};
  Vector3 lookAtOffset_{0.0f};
  Vector3 damping_{0.0f};
  float fieldOfView_ = 60.0f;
  std::uint32_t channel_ = 1u;
  CameraPose state_;
  bool haveState_ = false;
  std::uint64_t activationStamp_ = 0;
  int registrySlot_ = -1;
};

}  // namespace engine
