/*
 * Keeps the light listed in the shared RenderRegistry while enabled; registrySlot_ locates its
 * entry for removal.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void DirectionalLight::OnEnable() { RenderRegistry::Get().lights.Add(this, registrySlot_); }
void DirectionalLight::OnDisable() {
  if (registrySlot_ >= 0) RenderRegistry::Get().lights.Remove(registrySlot_);
}

}  // namespace engine
