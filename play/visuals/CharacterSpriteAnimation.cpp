/*
 * Slides each stored material's texture offset after a joint's local position on every update.
 * Reset looks up renderers and joints by name below this object and keeps each found pair in info.
 * Awake fills info if it is empty and then swaps in material copies, so Update only walks the
 * stored entries and does no searching.
 */
#include "play/visuals/CharacterSpriteAnimation.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/BWExtensions.h"
#include "foundation/BWLog.h"

void CharacterSpriteAnimation::Reset() {
  info.clear();
  AddEntry("eye_bits_L", "eyeDriver_L");
  AddEntry("eye_bits_R", "eyeDriver_R");
}

void CharacterSpriteAnimation::AddEntry(std::string_view rendererName, std::string_view jointName) {
  engine::SceneObject& self = GetSceneObject();
  engine::SceneObject* rendererObject = Brindlewick::BWExtensions::FindDeepChild(self, rendererName);
  if (!rendererObject) {
    Brindlewick::BWLog::LogError("Could not find renderer transform: " + std::string(rendererName));
    return;
  }
  MaterialInfo entry;
  rendererObject->GetComponentsInChildren<engine::MeshRenderer>(entry.renderers, true);
  if (entry.renderers.empty()) {
    Brindlewick::BWLog::LogError("Could not find any Renderers in transform: " + std::string(rendererName));
    return;
  }
  engine::SceneObject* joint = Brindlewick::BWExtensions::FindDeepChild(self, jointName);
  if (!joint) {
    Brindlewick::BWLog::LogError("Could not find joint transform: " + std::string(jointName));
    return;
  }
  entry.joint = &joint->GetTransform();
  entry.material = entry.renderers.front()->SharedMaterial();
  // The entry is stored only once its joint is found, so Update can read the joint without a null
  // check.
  info.push_back(std::move(entry));
}

void CharacterSpriteAnimation::Awake() {
  if (info.empty()) Reset();
  for (MaterialInfo& entry : info) {
    if (!entry.material) continue;
    // One copy serves all renderers of the entry, so a single offset change moves them together.
    entry.material = engine::Material::Instantiate(*entry.material);
    for (engine::MeshRenderer* renderer : entry.renderers) renderer->SetSharedMaterial(entry.material);
  }
}

void CharacterSpriteAnimation::Update() {
  for (const MaterialInfo& entry : info) {
    if (!entry.material) continue;
    const engine::Vector3& p = entry.joint->LocalPosition();
    // With fudge 2, a joint at (0.1, 0.05) gives the offset (0.2, -0.1).
    entry.material->SetMainTextureOffset(engine::Vector2(p.x * fudge, -(p.y * fudge)));
  }
}
