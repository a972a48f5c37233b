/*
 * Keeps two lists of equal length: the material slots, and a flag per slot telling whether it
 * holds this renderer's own copy. Setting a slot writes both. InstanceAt copies a shared material
 * once and raises the flag, so later calls return the same copy. The renderer is listed in the
 * registry while enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<engine::Material> material)
    : mesh_(std::move(mesh)) {
  if (material) SetSharedMaterialAt(0, std::move(material));
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>> materials) {
  materials_ = std::move(materials);
  instanced_.assign(materials_.size(), false);
}

const std::shared_ptr<engine::Material>& MeshRenderer::SharedMaterial() const {
  static const std::shared_ptr<engine::Material> none;
  return materials_.empty() ? none : materials_[0];
}

void MeshRenderer::SetSharedMaterialAt(std::size_t index, std::shared_ptr<engine::Material> material, bool ownCopy) {
  // Setting slot 3 of an empty list makes four slots, with 0 to 2 null and marked as shared.
  if (index >= materials_.size()) {
    materials_.resize(index + 1);
    instanced_.resize(index + 1, false);
  }
  materials_[index] = std::move(material);
  instanced_[index] = ownCopy;
}

engine::Material* MeshRenderer::InstanceAt(std::size_t index) {
  if (index >= materials_.size() || !materials_[index]) return nullptr;
  if (!instanced_[index]) {
    materials_[index] = engine::Material::Instantiate(*materials_[index]);
    instanced_[index] = true;
  }
  return materials_[index].get();
}

void MeshRenderer::OnEnable() { RenderRegistry::Get().meshRenderers.Add(this, registrySlot_); }
void MeshRenderer::OnDisable() {
  if (registrySlot_ >= 0) RenderRegistry::Get().meshRenderers.Remove(registrySlot_);
}

}  // namespace engine
