#pragma once
// OccluderFader: sits on the run's camera and keeps the player's car in sight. Every
// frame it looks along the lines from the camera to a few points of the car; each
// SeeThroughOccluder whose box any line passes through fades toward see-through, the
// others ease back. The car itself is never faded, so it is never fully hidden.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class OccluderFader : public engine::Component {
 public:
  /// Is the segment from `from` to `to` through the box `low`..`high`?
  static bool SegmentHitsBox(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& low,
                             const engine::Vector3& high);

  /// Runs after the cars have moved (on the camera's pose of the last frame, which the
  /// eased fade hides).
  void LateUpdate() override;

 private:
  static constexpr float LeadSeconds = 0.2f;
  engine::Vector3 last_{0.0f};
  bool haveLast_ = false;
};
