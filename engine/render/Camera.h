#pragma once
// Camera: a perspective view from its object's transform (looking along local +Z,
// +Y up). Every enabled camera on an active object renders each frame, lowest depth
// first; a camera with a target texture renders into it instead of the window.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Texture;

/// What a camera clears before drawing.
enum class CameraClear { Color, DepthOnly, Nothing };

class Camera : public Component {
 public:
  Camera() = default;

  /// Vertical field of view in degrees.
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float NearClip() const { return near_; }
  float FarClip() const { return far_; }
  void SetClipPlanes(float nearClip, float farClip);

  /// Cameras render in ascending depth (the later one draws over the earlier).
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }

  CameraClear ClearFlags() const { return clear_; }
  void SetClearFlags(CameraClear clear) { clear_ = clear; }
  /// The sky colour, and the colour distant things fade into.
  const Color& BackgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& color) { background_ = color; }

  /// Distances (from the camera) over which the world fades into the background
  /// colour, so rows appearing at the far edge never pop in. End <= start: no fade.
  float FadeStart() const { return fadeStart_; }
  float FadeEnd() const { return fadeEnd_; }
  void SetFade(float start, float end) {
    fadeStart_ = start;
    fadeEnd_ = end;
  }

  /// Layers this camera draws (bit n = layer n).
  std::uint32_t CullingMask() const { return cullingMask_; }
  void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }

  /// Renders into this texture (its pixels are filled after each render) instead of the window.
  const std::shared_ptr<Texture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<Texture> texture) { target_ = std::move(texture); }
  /// Asks for one render into the target texture on the next frame, even when the
  /// camera is disabled (portraits); ignored without a target texture.
  void RequestRender();
  bool RenderRequested() const { return renderRequested_; }
  void ClearRenderRequest() { renderRequested_ = false; }

  /// World-to-view matrix from the object's transform.
  Matrix4 ViewMatrix() const;
  /// View-to-clip matrix for a viewport of `aspect` = width / height.
  Matrix4 ProjectionMatrix(float aspect) const;
  /// A world point in viewport pixels (x right, y down, z = distance in front; negative
  /// behind) for a viewport of `size` pixels.
  Vector3 WorldToScreenPoint(const Vector3& world, const Vector2& size) const;

  /// The enabled camera tagged "MainCamera" or else the first enabled camera; null when none.
  static Camera* Main();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int registrySlot_ = -1;
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float depth_ = 0.0f;
  CameraClear clear_ = CameraClear::Color;
  Color background_ = Color::FromBytes(150, 205, 255);
  float fadeStart_ = 0.0f;
  float fadeEnd_ = 0.0f;
  std::uint32_t cullingMask_ = 0xFFFFFFFFu;
  std::shared_ptr<Texture> target_;
  bool renderRequested_ = false;
};

}  // namespace engine
