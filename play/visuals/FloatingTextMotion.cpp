#include "play/visuals/FloatingTextMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "foundation/PoolableWithLifetime.h"

FloatingTextMotion::Pose FloatingTextMotion::At(float t, float lifetime) const {
  const float life = lifetime > 0.0f ? lifetime : 1.0f;
  const float u = std::clamp(t / life, 0.0f, 1.0f);
  Pose pose;
  // quick at first, then slowing: the number leaps off the road and hangs a moment
  pose.height = startHeight + rise * (1.0f - (1.0f - u) * (1.0f - u));
  // an ease with a little overshoot, so the text arrives with a pop
  const float p = popSeconds > 0.0f ? std::clamp(t / popSeconds, 0.0f, 1.0f) : 1.0f;
  constexpr float Overshoot = 2.2f;
  const float q = p - 1.0f;
  pose.scale = size * (1.0f + (Overshoot + 1.0f) * q * q * q + Overshoot * q * q);
  const float fade = fadeFrom < 1.0f ? std::clamp((u - fadeFrom) / (1.0f - fadeFrom), 0.0f, 1.0f) : 0.0f;
  pose.alpha = 1.0f - fade * fade;
  return pose;
}

void FloatingTextMotion::Awake() {
  text_ = GetSceneObject().GetComponent<engine::TextMesh>();
  if (const auto* life = GetSceneObject().GetComponent<PoolableWithLifetime>()) lifetime_ = life->lifetime;
}

void FloatingTextMotion::OnEnable() {
  t_ = 0.0f;
  started_ = false;
  GetTransform().SetLocalScale(engine::Vector3(0.0f));
}

void FloatingTextMotion::Update() {
  // The spawner places and colours the text after spawning it: the first step takes
  // that place as the start.
  if (!started_) {
    base_ = GetTransform().LocalPosition();
    started_ = true;
  } else {
    t_ += engine::Time::UnscaledDeltaTime();  // the text's life runs on real time too
  }
  const Pose pose = At(t_, lifetime_);
  GetTransform().SetLocalPosition(base_ + engine::Vector3(0.0f, pose.height, 0.0f));
  GetTransform().SetLocalScale(engine::Vector3(std::max(0.0f, pose.scale)));
  if (text_) text_->SetColor(text_->Color().WithAlpha(pose.alpha));
}
