#include "play/visuals/MaterialSwapper.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

void MaterialSwapper::Awake() {
  // a car model's worth of renderers: a rig set mid-run rebuilds the table without the heap
  renderers_.reserve(32);
  info.reserve(32);
  // A car's hit flash draws with the body's own copy of its material (Vehicle::OnSetRig):
  // made with the model, its flash value included, so a model first driven mid-run
  // makes none. (A pooled model wakes while its pool is hidden: inactive ones count.)
  if (auto* body = GetSceneObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
    if (engine::Material* own = body->GetMaterial()) own->SetFloat("_FlashAmount", own->GetFloat("_FlashAmount"));
  if (info.empty()) Reset();
}

void MaterialSwapper::Reset() {
  info.clear();
  renderers_.clear();
  GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>(renderers_, true);
  for (engine::MeshRenderer* renderer : renderers_) {
    const auto& materials = renderer->SharedMaterials();
    for (std::size_t i = 0; i < materials.size(); ++i)
      if (materials[i]) info.push_back({renderer, i, materials[i], renderer->IsInstance(i)});
  }
}

void MaterialSwapper::ReplaceAll(const std::shared_ptr<engine::Material>& replacement) {
  for (const MaterialInfo& entry : info) entry.renderer->SetSharedMaterialAt(entry.index, replacement);
}

void MaterialSwapper::ResetAll() {
  for (const MaterialInfo& entry : info) {
    // A slot that already shows its own material is left alone, so a renderer's own
    // instance copy there stays its instance.
    const auto& materials = entry.renderer->SharedMaterials();
    if (entry.index < materials.size() && materials[entry.index] == entry.material) continue;
    entry.renderer->SetSharedMaterialAt(entry.index, entry.material, entry.ownCopy);
  }
}
