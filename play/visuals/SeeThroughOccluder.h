#pragma once
// SeeThroughOccluder: marks something tall (a house, a tree, the cloud puffs) that turns
// see-through while it stands between the camera and the player's car, and eases back
// once the car is clear. An OccluderFader on the camera decides when; this keeps the
// object's box and its fade. Only drawing runs dress objects with it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class MeshRenderer;
}

class SeeThroughOccluder : public engine::Component {
 public:
  /// How opaque the object gets while it covers the car (never 0: the object stays
  /// readable, and the car shows through it).
  float coveringAlpha = 0.15f;
  /// Seconds a full fade out or back in takes.
  float fadeSeconds = 0.2f;

  /// Every occluder that is awake and active now.
  static const std::vector<SeeThroughOccluder*>& All();

  /// The object's box in world space (its renderers' bounds as built).
  void WorldBounds(engine::Vector3& low, engine::Vector3& high) const;
  /// Marks the object as covering the car this frame (or not).
  void SetCovering(bool covering) { covering_ = covering; }
  bool Covering() const { return covering_; }
  /// The fade now, coveringAlpha..1.
  float Alpha() const { return alpha_; }
  /// Moves the fade toward its target by `seconds` and applies it to the renderers.
  void Ease(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::MeshRenderer*> renderers_;
  engine::Vector3 localLow_{0.0f}, localHigh_{0.0f};
  float clear_ = 1.0f;  // 0 faded, 1 clear; the fade's progress before easing
  float alpha_ = 1.0f;
  bool covering_ = false;
  int slot_ = -1;
};
