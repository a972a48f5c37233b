/*
 * Copies materials and looks up their named floats in a list searched front to back, where
 * SetFloat overwrites a match before appending, so each name occurs once.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, const engine::Color& color) : name_(std::move(name)), color_(color) {}

std::shared_ptr<Material> Material::Instantiate(const Material& original) {
  // Copies the texture pointer, so both materials share one texture, while the floats are
  // duplicated.
  auto copy = std::make_shared<Material>(original);
  copy->name_ = original.name_ + " (Instance)";
  return copy;
}

float Material::GetFloat(std::string_view name) const {
  for (const auto& [key, value] : floats_)
    if (key == name) return value;
  return 0.0f;
}

bool Material::HasFloat(std::string_view name) const {
  for (const auto& entry : floats_)
    if (entry.first == name) return true;
  return false;
}

void Material::SetFloat(std::string_view name, float value) {
  for (auto& entry : floats_)
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  floats_.emplace_back(std::string(name), value);
}

}  // namespace engine
