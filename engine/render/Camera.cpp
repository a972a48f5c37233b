/*
 * Turns a camera's transform and lens settings into view and projection matrices, and chains the
 * two to place world points in pixels. Enabling and disabling the component moves it in and out of
 * the shared RenderRegistry, whose list Main() searches. Render requests queue there too, as
 * handles.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Camera::SetClipPlanes(float nearClip, float farClip) {
  near_ = std::max(1e-4f, nearClip);
  // Uses the near plane already clamped above, so far stays beyond it: (0, 0) gives 0.0001 and
  // 0.0001001.
  far_ = std::max(near_ * 1.001f, farClip);
}

Matrix4 Camera::ViewMatrix() const {
  // The view looks along the object's +Z with +Y up and +X to the right of the
  // picture; GL's view space looks down -Z, hence the flipped third row.
  const Transform& t = GetTransform();
  const Quaternion r = t.Rotation();
  const Vector3 right = r * Vector3(1, 0, 0), up = r * Vector3(0, 1, 0), fwd = r * Vector3(0, 0, 1);
  const Vector3 eye = t.Position();
  Matrix4 view(1.0f);
  view[0] = Vector4(right.x, up.x, -fwd.x, 0);
  view[1] = Vector4(right.y, up.y, -fwd.y, 0);
  view[2] = Vector4(right.z, up.z, -fwd.z, 0);
  // With the eye at z = 5 and no rotation, a point at z = 8 gets view z = -8 + 5 = -3, three units
  // in front.
  view[3] = Vector4(-glm::dot(right, eye), -glm::dot(up, eye), glm::dot(fwd, eye), 1);
  return view;
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView_), aspect > 0.0f ? aspect : 1.0f, near_, far_);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, const Vector2& size) const {
  const Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = ProjectionMatrix(size.x / std::max(1.0f, size.y)) * view;
  // Keeps the division finite for points level with the eye. Points behind keep their negative w,
  // so their x and y come out mirrored; check the returned z first.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const Vector2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y, -view.z};
}

Camera* Camera::Main() {
  if (!Engine::Exists()) return nullptr;
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  // The lowest serial wins in both searches, so the answer does not depend on registry order.
  for (Camera* c : RenderRegistry::Get().cameras.Items()) {
    if (c->GetSceneObject().CompareTag("MainCamera") && (!tagged || c->Serial() < tagged->Serial())) tagged = c;
    if (!first || c->Serial() < first->Serial()) first = c;
  }
  return tagged ? tagged : first;
}

void Camera::RequestRender() {
  // Until ClearRenderRequest() runs, repeated requests add no second queue entry.
  if (renderRequested_ || !target_) return;
  renderRequested_ = true;
  RenderRegistry::Get().renderRequests.push_back(Handle<Camera>(this));
}

void Camera::OnEnable() { RenderRegistry::Get().cameras.Add(this, registrySlot_); }
void Camera::OnDisable() {
  if (registrySlot_ >= 0) RenderRegistry::Get().cameras.Remove(registrySlot_);
}

}  // namespace engine
