/*
 * Gives a collider's box as an axis-aligned box in world space, and keeps the collider registered
 * with PhysicsWorld between OnEnable and OnDisable.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::WorldBounds(Vector3& min, Vector3& max) const {
  const Matrix4& m = GetTransform().LocalToWorld();
  const Vector3 centre = Vector3(m * Vector4(center_, 1.0f));
  const Vector3 half = size_ * 0.5f;
  // Extent of a transformed box: |M| applied to the half sizes.
  Vector3 extent(0.0f);
  // m is indexed [column][row]; absolute values stop opposite signs cancelling, so half sizes (2,
  // 1, 1) turned 90 degrees about z give (1, 2, 1).
  for (int row = 0; row < 3; ++row)
    extent[row] = std::fabs(m[0][row]) * half.x + std::fabs(m[1][row]) * half.y + std::fabs(m[2][row]) * half.z;
  min = centre - extent;
  max = centre + extent;
}

void Collider::OnEnable() { Engine::Current().GetService<PhysicsWorld>().Register(*this); }
void Collider::OnDisable() { Engine::Current().GetService<PhysicsWorld>().Unregister(*this); }

}  // namespace engine
