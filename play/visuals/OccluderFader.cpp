#include "play/visuals/OccluderFader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "play/Player.h"
#include "play/visuals/SeeThroughOccluder.h"

bool OccluderFader::SegmentHitsBox(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& low,
                                   const engine::Vector3& high) {
  // slabs: the part of the segment inside each pair of planes, narrowed axis by axis
  float enter = 0.0f, leave = 1.0f;
  const engine::Vector3 d = to - from;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(d[axis]) < 1e-6f) {
      if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
      continue;
    }
    float t0 = (low[axis] - from[axis]) / d[axis], t1 = (high[axis] - from[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

void OccluderFader::LateUpdate() {
  const Player* player = Player::Instance();
  const bool watching = player && player->GetSceneObject().ActiveInHierarchy();
  const engine::Vector3 eye = GetTransform().Position();
  const float dt = engine::Time::UnscaledDeltaTime();
  engine::Vector3 points[8];
  if (watching) {
    const engine::Vector3 car = player->GetTransform().Position();
    // Where the car will be by the time a fade has run: a house starts to clear before
    // the car drives behind it, not once it is already hidden. A jump (the wrap at the
    // street's edge, a new run) is not a movement.
    engine::Vector3 ahead(0.0f);
    if (haveLast_ && dt > 0.0f && glm::distance(car, last_) < 1.0f) ahead = (car - last_) / dt * LeadSeconds;
    last_ = car;
    haveLast_ = true;
    // the roof, the bonnet and the boot, and the middle: a corner peeping out is not enough
    const engine::Vector3 parts[4] = {
        {0.0f, 0.55f, 0.0f}, {0.0f, 0.3f, 0.35f}, {0.0f, 0.3f, -0.35f}, {0.0f, 0.2f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
      points[i] = car + parts[i];
      points[i + 4] = car + ahead + parts[i];
    }
  } else {
    haveLast_ = false;
  }
  for (SeeThroughOccluder* occluder : SeeThroughOccluder::All()) {
    bool covering = false;
    if (watching) {
      engine::Vector3 low, high;
      occluder->WorldBounds(low, high);
      for (const engine::Vector3& p : points)
        if (SegmentHitsBox(eye, p, low, high)) {
          covering = true;
          break;
        }
    }
    occluder->SetCovering(covering);
    occluder->Ease(dt);
  }
}
