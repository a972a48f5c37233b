#pragma once
// SkinnedMeshRenderer: the renderer of a car's animated body. Our rigs move whole
// parts rather than bending vertices, so it draws like a MeshRenderer; the game finds
// a car's body (the material that flashes) by this type.
#include "engine/render/MeshRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  using MeshRenderer::MeshRenderer;
};

}  // namespace engine
