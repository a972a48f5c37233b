/*
 * Takes ownership of the vertex and index arrays and, in the constructor, works out the bounds,
 * the faceted flag and a default roundness from them. Reshape turns one base vertex into the
 * matching vertex of another mesh in its family.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextMeshId{1};
}  // namespace

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
           std::vector<SubMesh> subMeshes)
    : name_(std::move(name)),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      subMeshes_(std::move(subMeshes)),
      id_(nextMeshId++) {
  if (subMeshes_.empty()) subMeshes_.push_back({0, static_cast<std::uint32_t>(indices_.size())});
  if (!vertices_.empty()) {
    boundsMin_ = boundsMax_ = vertices_[0].position;
    for (const Vertex& v : vertices_) {
      boundsMin_ = glm::min(boundsMin_, v.position);
      boundsMax_ = glm::max(boundsMax_, v.position);
    }
  }
  // Stops at the first triangle whose corner normals differ; without a full triangle the mesh
  // stays faceted.
  for (std::size_t i = 0; faceted_ && i + 2 < indices_.size(); i += 3) {
    const Vector3& n = vertices_[indices_[i]].normal;
    faceted_ = n == vertices_[indices_[i + 1]].normal && n == vertices_[indices_[i + 2]].normal;
  }
  roundness_ = faceted_ ? 0.0f : glm::length(boundsMax_ - boundsMin_) * 0.5f;
}

Vertex Mesh::Reshape(const Vertex& base, const Vector4& shape) {
  Vertex v = base;
  const Vector3 xyz(shape);
  if (shape.w == ScaledFamily) {
    v.position = base.position * xyz;
    // Dividing by the scale keeps the normal square to the surface when the axes stretch
    // unequally.
    v.normal = glm::normalize(base.normal / xyz);
  } else {
    v.position = glm::sign(base.position) * xyz + shape.w * base.normal;
  }
  return v;
}

}  // namespace engine
