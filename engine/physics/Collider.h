#pragma once
// Box trigger colliders. Two enabled colliders on active objects whose layers may touch
// (PhysicsLayers) report a begin contact to both objects' components when they start
// to overlap; nothing is reported while they stay overlapped or when they part.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider : public Component {
 public:
  /// Centre and size of the box in the object's local space.
  const Vector3& Center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c; }
  const Vector3& Size() const { return size_; }
  void SetSize(const Vector3& s) { size_ = s; }
  /// The world-space bounds (the rotated, scaled box's axis-aligned hull).
  void WorldBounds(Vector3& min, Vector3& max) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;

 private:
  Vector3 center_{0.0f};
  Vector3 size_{1.0f};
};

/// A box-shaped trigger collider.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const Vector3& center, const Vector3& size) {
    SetCenter(center);
    SetSize(size);
  }
};

}  // namespace engine
