#pragma once
// Material: how a surface looks. A material is shared by every renderer that lists
// it (changing it changes them all); MeshRenderer::GetMaterial() makes a renderer its
// own instance copy first, so per-car changes (flash, eye offsets) stay on that car.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Texture;

/// The lighting model a material is drawn with.
enum class MaterialShader {
  Lit,    ///< directional light, ambient and the flash parameter
  Unlit,  ///< flat colour and texture (sky, clouds, glowing pellets)
};

class Material {
 public:
  explicit Material(std::string name = "Material", const Color& color = Color::White());

  /// A new material with the same values, named after the original + " (Instance)".
  static std::shared_ptr<Material> Instantiate(const Material& original);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// The main colour (its alpha matters only for transparent materials).
  const engine::Color& Color() const { return color_; }
  void SetColor(const engine::Color& color) { color_ = color; }

  /// The main texture (null: colour only) and its offset and tiling in UV space.
  const std::shared_ptr<Texture>& MainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
  const Vector2& MainTextureOffset() const { return mainTextureOffset_; }
  void SetMainTextureOffset(const Vector2& offset) { mainTextureOffset_ = offset; }
  const Vector2& MainTextureScale() const { return mainTextureScale_; }
  void SetMainTextureScale(const Vector2& scale) { mainTextureScale_ = scale; }

  /// A named float parameter; 0 when never set. Setting a known name never allocates.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  bool HasFloat(std::string_view name) const;

  /// Transparent materials blend by the colour's alpha and draw after opaque ones.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }

  MaterialShader Shader() const { return shader_; }
  void SetShader(MaterialShader shader) { shader_ = shader; }

  /// Receives the soft blob shadows of other objects (ground pieces do, cars do not).
  bool ReceivesShadows() const { return receivesShadows_; }
  void SetReceivesShadows(bool receives) { receivesShadows_ = receives; }

  /// How much the surface glows toward white, 0..1 (the flash parameter adds to it).
  float Emission() const { return emission_; }
  void SetEmission(float emission) { emission_ = emission; }

 private:
  std::string name_;
  engine::Color color_;
  std::shared_ptr<Texture> mainTexture_;
  Vector2 mainTextureOffset_{0.0f};
  Vector2 mainTextureScale_{1.0f};
  std::vector<std::pair<std::string, float>> floats_;
  bool transparent_ = false;
  MaterialShader shader_ = MaterialShader::Lit;
  bool receivesShadows_ = false;
  float emission_ = 0.0f;
};

}  // namespace engine
