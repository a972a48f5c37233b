#pragma once
// MeshRenderer: draws a mesh with a list of materials, one per sub-mesh (extra
// materials draw the last sub-mesh again). The list holds shared materials; the
// instance accessors give this renderer its own copies first.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<engine::Material> material);

  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

  // ---- shared materials: changing one changes every renderer that lists it ----
  /// The material list as it stands (slots may be null: nothing is drawn for them).
  const std::vector<std::shared_ptr<engine::Material>>& SharedMaterials() const { return materials_; }
  /// Replaces the whole list (every slot becomes shared again).
  void SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>> materials);
  /// The first slot's material, or null.
  const std::shared_ptr<engine::Material>& SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<engine::Material> material) { SetSharedMaterialAt(0, std::move(material)); }
  /// Puts `material` into slot `index`, growing the list when needed.
  /// `ownCopy`: the material is this renderer's own copy (one InstanceAt made), put back
  /// after a swap, so InstanceAt goes on using it instead of copying it again.
  void SetSharedMaterialAt(std::size_t index, std::shared_ptr<engine::Material> material, bool ownCopy = false);
  std::size_t MaterialCount() const { return materials_.size(); }

  // ---- instance materials: this renderer's own copies ----
  /// The first slot as this renderer's own copy, made on first use (null for an empty slot).
  engine::Material* GetMaterial() { return InstanceAt(0); }
  /// Slot `index` as this renderer's own copy, made on first use.
  engine::Material* InstanceAt(std::size_t index);
  /// Is slot `index` a copy this renderer made (true until the slot is set again).
  bool IsInstance(std::size_t index) const { return index < instanced_.size() && instanced_[index]; }

  /// Drawn or not (an inactive object or disabled component is never drawn).
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  /// How opaque the whole renderer draws, 0..1 (1: as its materials say). Below 1 its
  /// colours' alpha is scaled by it and its opaque slots draw blended in a pass of their
  /// own after the see-through pieces, nearest surface only (DrawBatch::faded): things
  /// that stand between the camera and the car fade this way without new materials.
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha; }
  /// Casts a soft blob shadow on the ground under it.
  bool CastsShadow() const { return castsShadow_; }
  void SetCastsShadow(bool casts) { castsShadow_ = casts; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  int registrySlot_ = -1;
  std::shared_ptr<const Mesh> mesh_;
  std::vector<std::shared_ptr<engine::Material>> materials_;
  std::vector<bool> instanced_;
  bool visible_ = true;
  float alpha_ = 1.0f;
  bool castsShadow_ = false;
};

}  // namespace engine
