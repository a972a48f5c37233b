#include "engine/render/TextMesh.h"

namespace engine {

void TextMesh::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text.data(), text.size());  // keeps capacity: no allocation for short labels after warm-up
  ++revision_;
}

}  // namespace engine
