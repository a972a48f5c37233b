#pragma once
// FloatingTextMotion: how a floating points text moves over its life. It pops in
// (overshooting its size a little), floats up from above the road and fades away
// before its lifetime ends, in whatever colour its spawner gave it. It moves only its
// own object, so the pooled text is where it was spawned again on its next life.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TextMesh;
}

class FloatingTextMotion : public engine::Component {
 public:
  /// Height over the spawn point where the text appears (clear of the road and the car).
  float startHeight = 0.45f;
  /// How far it floats up over its life.
  float rise = 0.9f;
  /// Its size once popped in (times the template's own).
  float size = 1.0f;
  /// Seconds of the pop.
  float popSeconds = 0.16f;
  /// Share of the life after which it fades.
  float fadeFrom = 0.5f;

  /// The text's height over its spawn point, scale and opacity `t` seconds into a life
  /// of `lifetime` seconds.
  struct Pose {
    float height, scale, alpha;
  };
  Pose At(float t, float lifetime) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::TextMesh* text_ = nullptr;
  float lifetime_ = 1.0f;
  float t_ = 0.0f;
  bool started_ = false;
  engine::Vector3 base_{0.0f};
};
