#pragma once
// CharacterSpriteAnimation: moves the eye textures of a car's face by following two
// animated joints ("eyeDriver_L" drives "eye_bits_L", "eyeDriver_R" drives
// "eye_bits_R"). Each car gets its own copy of the eye material so cars look around
// on their own.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

class CharacterSpriteAnimation : public engine::Component {
 public:
  struct MaterialInfo {
    std::shared_ptr<engine::Material> material;
    engine::Transform* joint = nullptr;
    std::vector<engine::MeshRenderer*> renderers;
  };

  /// Texture offset per unit of joint movement (template data).
  float fudge = 1.0f;

  /// Rebuilds the two eye entries; a missing renderer object, renderer or joint is logged and skipped.
  void Reset();
  /// The entries.
  const std::vector<MaterialInfo>& Info() const { return info; }

  /// Builds the entries when none were built, then gives each entry its own material copy.
  void Awake() override;
  /// Each eye material's offset follows its joint.
  void Update() override;

 private:
  void AddEntry(std::string_view rendererName, std::string_view jointName);

  std::vector<MaterialInfo> info;
};
