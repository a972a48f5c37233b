#pragma once
// DirectionalLight: the sun. It shines along its object's +Z; the first enabled one
// lights the scene (without one the renderer uses a soft light from above and behind).
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class DirectionalLight : public Component {
 public:
  DirectionalLight() = default;

  const engine::Color& Color() const { return color_; }
  void SetColor(const engine::Color& color) { color_ = color; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  /// Light that reaches surfaces facing away from the sun.
  const engine::Color& Ambient() const { return ambient_; }
  void SetAmbient(const engine::Color& color) { ambient_ = color; }
  /// Darkness of the blob shadows under cars and props, 0..1.
  float ShadowStrength() const { return shadowStrength_; }
  void SetShadowStrength(float strength) { shadowStrength_ = strength; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Color color_ = engine::Color(1.0f, 0.97f, 0.9f);
  float intensity_ = 1.0f;
  engine::Color ambient_ = engine::Color(0.66f, 0.68f, 0.76f);
  float shadowStrength_ = 0.35f;
  int registrySlot_ = -1;
};

}  // namespace engine
