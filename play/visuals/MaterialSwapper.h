#pragma once
// MaterialSwapper: swaps every material of a car model for one replacement and back.
// Power-ups tint enemies blue or white and make the player's car see-through with it.
// Changes go to the renderers' shared material lists slot by slot; slots that were
// empty when the table was built are never touched.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class MaterialSwapper : public engine::Component {
 public:
  struct MaterialInfo {
    engine::MeshRenderer* renderer = nullptr;
    std::size_t index = 0;
    std::shared_ptr<engine::Material> material;
    bool ownCopy = false;  // the renderer's own copy of its material (MeshRenderer::InstanceAt)
  };

  /// Rebuilds the table from every renderer below (inactive ones included), one entry per set slot.
  void Reset();
  /// Every slot in the table shows `replacement`.
  void ReplaceAll(const std::shared_ptr<engine::Material>& replacement);
  /// Every slot in the table shows its own material again.
  void ResetAll();
  /// The table.
  const std::vector<MaterialInfo>& Info() const { return info; }

  /// Builds the table on creation when none was built.
  void Awake() override;

 private:
  std::vector<MaterialInfo> info;
  std::vector<engine::MeshRenderer*> renderers_;  // kept for Reset
};
