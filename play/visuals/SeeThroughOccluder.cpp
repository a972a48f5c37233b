/*
 * Fades an object's renderers while it is marked as covering, and keeps a list of the enabled
 * objects of this kind. Awake measures one box in the object's own frame, and WorldBounds carries
 * it into the world on request. OccluderFader walks the list each frame, tests that box, sets the
 * covering state and then calls Ease, which moves the alpha.
 */
#include "play/visuals/SeeThroughOccluder.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {

std::vector<SeeThroughOccluder*>& Registry() {
  // Room for every tall thing a street holds at once, so joining never allocates mid-run.
  static std::vector<SeeThroughOccluder*> all = [] {
    std::vector<SeeThroughOccluder*> v;
    v.reserve(1024);
    return v;
  }();
  return all;
}

void Corners(const engine::Vector3& low, const engine::Vector3& high, engine::Vector3 out[8]) {
  // Each bit of i picks low or high for one axis: i = 5 gives high x, low y, high z.
  for (int i = 0; i < 8; ++i) out[i] = {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
}

}  // namespace

const std::vector<SeeThroughOccluder*>& SeeThroughOccluder::All() { return Registry(); }

void SeeThroughOccluder::Awake() {
  // The parts never move against the object, so their box is measured once, in the
  // object's own frame.
  renderers_.clear();
  GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>(renderers_, true);
  const engine::Matrix4 toLocal = glm::inverse(GetTransform().LocalToWorld());
  bool first = true;
  for (const engine::MeshRenderer* r : renderers_) {
    if (!r->GetMesh()) continue;
    // Takes a mesh corner from the part's frame through the world into this object's frame.
    const engine::Matrix4 m = toLocal * r->GetTransform().LocalToWorld();
    engine::Vector3 corners[8];
    Corners(r->GetMesh()->BoundsMin(), r->GetMesh()->BoundsMax(), corners);
    for (const engine::Vector3& c : corners) {
      const engine::Vector3 p(m * engine::Vector4(c, 1.0f));
      localLow_ = first ? p : glm::min(localLow_, p);
      localHigh_ = first ? p : glm::max(localHigh_, p);
      first = false;
    }
  }
}

// Starts fully opaque, whatever fade was running when the object was disabled. The slot check
// keeps it from being listed twice.
void SeeThroughOccluder::OnEnable() {
  clear_ = 1.0f;
  alpha_ = 1.0f;
  covering_ = false;
  for (engine::MeshRenderer* r : renderers_) r->SetAlpha(1.0f);
  if (slot_ >= 0) return;
  slot_ = static_cast<int>(Registry().size());
  Registry().push_back(this);
}

void SeeThroughOccluder::OnDisable() {
  if (slot_ < 0) return;
  auto& all = Registry();
  // The last entry moves into the freed slot, so removal shifts nothing but changes the order:
  // leaving slot 2 of 5 puts entry 4 there. slot_ is cleared last because this object may itself
  // be that last entry.
  all[static_cast<std::size_t>(slot_)] = all.back();
  all[static_cast<std::size_t>(slot_)]->slot_ = slot_;
  all.pop_back();
  slot_ = -1;
}

// All eight corners are transformed because a turned box needs new limits on each axis; the result
// encloses the turned box and can be larger than it.
void SeeThroughOccluder::WorldBounds(engine::Vector3& low, engine::Vector3& high) const {
  const engine::Matrix4& m = GetTransform().LocalToWorld();
  engine::Vector3 corners[8];
  Corners(localLow_, localHigh_, corners);
  for (int i = 0; i < 8; ++i) {
    const engine::Vector3 p(m * engine::Vector4(corners[i], 1.0f));
    low = i == 0 ? p : glm::min(low, p);
    high = i == 0 ? p : glm::max(high, p);
  }
}

void SeeThroughOccluder::Ease(float seconds) {
  const float target = covering_ ? 0.0f : 1.0f;
  // The exact comparison works because the step below is clamped to the target, and it spares the
  // renderers once a fade is done.
  if (clear_ == target) return;
  // A fade time of zero or less finishes in one step.
  const float step = fadeSeconds > 0.0f ? seconds / fadeSeconds : 1.0f;
  clear_ = clear_ < target ? std::min(target, clear_ + step) : std::max(target, clear_ - step);
  // eased at both ends, so the fade neither starts nor stops with a jolt
  const float eased = clear_ * clear_ * (3.0f - 2.0f * clear_);
  // For example, a clear_ of 0.75 eases to about 0.84, and with a coveringAlpha of 0.4 the alpha
  // becomes about 0.91.
  alpha_ = coveringAlpha + (1.0f - coveringAlpha) * eased;
  for (engine::MeshRenderer* r : renderers_) r->SetAlpha(alpha_);
}
