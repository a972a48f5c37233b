#pragma once
// CameraBrain: sits next to a Camera and moves it to the live virtual camera, with a
// short eased blend whenever a different rig takes over (a blend cut short by another
// switch starts the next from wherever the camera is).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

class CameraBrain : public Component {
 public:
  CameraBrain() = default;

  /// Seconds a switch between rigs takes (0: cut).
  float BlendTime() const { return blendTime_; }
  /// Off for players who want less motion: every brain cuts between rigs. On by default.
  static void SetBlendsEnabled(bool enabled) { blendsEnabled_ = enabled; }
  static bool BlendsEnabled() { return blendsEnabled_; }
  void SetBlendTime(float seconds) { blendTime_ = seconds; }
  /// Channels this brain listens to (see VirtualCamera::Channel).
  std::uint32_t ChannelMask() const { return channelMask_; }
  void SetChannelMask(std::uint32_t mask) { channelMask_ = mask; }

  /// The rig shown now (null when none is enabled).
  VirtualCamera* LiveCamera() const;
  /// Is a blend under way.
  bool IsBlending() const { return blendElapsed_ < blendDuration_; }

  /// Picks the live rig, advances it and any blend, and places the camera. Runs in the
  /// camera phase of every frame (unscaled time, so a slowed crash still blends).
  void ManualUpdate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  VirtualCamera* ChooseLive() const;

  static inline bool blendsEnabled_ = true;
  float blendTime_ = 0.5f;
  std::uint32_t channelMask_ = 0xFFFFFFFFu;
  Handle<VirtualCamera> live_;
  CameraPose blendFrom_;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
  int registrySlot_ = -1;
};

}  // namespace engine
