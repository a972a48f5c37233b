#include "engine/render/TextMesh.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void TextMesh::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text.data(), text.size());  // keeps capacity: no allocation for short labels after warm-up
  ++revision_;
}

void TextMesh::OnEnable() { RenderRegistry::Get().texts.Add(this, registrySlot_); }
void TextMesh::OnDisable() {
  if (registrySlot_ >= 0) RenderRegistry::Get().texts.Remove(registrySlot_);
}

}  // namespace engine
