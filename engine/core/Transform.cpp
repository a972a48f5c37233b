/*
 * Stores a placement relative to the parent and derives world values by walking up the parent
 * chain. The local setters go through MarkDirty, which flags the subtree, and LocalToWorld
 * rebuilds a flagged matrix on its next read. World setters convert into the parent's space, then
 * call the local setters.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::MarkDirty() {
  if (dirty_) return;  // descendants of a dirty transform are dirty already
  dirty_ = true;
  for (std::size_t i = 0; i < owner_.ChildCount(); ++i) owner_.Child(i).GetTransform().MarkDirty();
}

const Matrix4& Transform::LocalToWorld() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), local point (1, 0, 0) lands at (7, 0, 0).
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    if (SceneObject* parent = owner_.Parent()) {
      // The recursion cleans the ancestors before this flag clears, which keeps MarkDirty's early
      // return valid.
      localToWorld_ = parent->GetTransform().LocalToWorld() * local;
    } else {
      localToWorld_ = local;
    }
    dirty_ = false;
  }
  return localToWorld_;
}

Vector3 Transform::Position() const {
  if (!owner_.Parent()) return localPosition_;
  return Vector3(LocalToWorld()[3]);
}

Quaternion Transform::Rotation() const {
  if (SceneObject* parent = owner_.Parent()) return parent->GetTransform().Rotation() * localRotation_;
  return localRotation_;
}

Vector3 Transform::LossyScale() const {
  if (SceneObject* parent = owner_.Parent()) return parent->GetTransform().LossyScale() * localScale_;
  return localScale_;
}

void Transform::SetPosition(const Vector3& world) {
  if (SceneObject* parent = owner_.Parent()) {
    SetLocalPosition(parent->GetTransform().InverseTransformPoint(world));
  } else {
    SetLocalPosition(world);
  }
}

void Transform::SetRotation(const Quaternion& world) {
  if (SceneObject* parent = owner_.Parent()) {
    // World rotation is parent * local, so the parent's inverse must multiply from the left.
    SetLocalRotation(glm::inverse(parent->GetTransform().Rotation()) * world);
  } else {
    SetLocalRotation(world);
  }
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(LocalToWorld() * Vector4(local, 1.0f));
}

// Needs a non-zero scale on each axis up the chain, since a flattened matrix has no inverse.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(glm::inverse(LocalToWorld()) * Vector4(world, 1.0f));
}

}  // namespace engine
