#pragma once
// Transform: a scene object's place relative to its parent (position, rotation, scale),
// with the world-space values derived on demand and cached until something moves.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& Owner() const { return owner_; }

  const Vector3& LocalPosition() const { return localPosition_; }
  const Quaternion& LocalRotation() const { return localRotation_; }
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  /// Local rotation as Euler angles in degrees.
  Vector3 LocalEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerDegrees(degrees.x, degrees.y, degrees.z)); }

  /// World-space position, rotation and scale (parent chain applied).
  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  void SetPosition(const Vector3& world);
  void SetRotation(const Quaternion& world);

  /// Local-to-world matrix (cached).
  const Matrix4& LocalToWorld() const;
  /// Transforms a point from local to world space and back.
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  /// Direction of local +Z / +X / +Y in world space.
  Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
  Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
  Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }

  /// Marks this and every descendant's cached world matrix stale.
  void MarkDirty();

 private:
  SceneObject& owner_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  mutable Matrix4 localToWorld_{1.0f};
  mutable bool dirty_ = true;
};

}  // namespace engine
