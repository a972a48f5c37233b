#pragma once
// Mesh: triangles with normals and texture coordinates, built in code
// (see MeshBuilder for the shapes). Meshes are immutable once built and shared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Vertex {
  Vector3 position{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  Vector2 uv{0.0f};
};

/// A run of indices drawn with one material slot.
struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class Mesh {
 public:
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
       std::vector<SubMesh> subMeshes = {});

  const std::string& Name() const { return name_; }
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  /// At least one sub-mesh (the whole index list when none was given).
  const std::vector<SubMesh>& SubMeshes() const { return subMeshes_; }
  /// Local-space bounds.
  const Vector3& BoundsMin() const { return boundsMin_; }
  const Vector3& BoundsMax() const { return boundsMax_; }

  /// Unique for the life of the process (renderers key their GPU copies by it).
  std::uint64_t Id() const { return id_; }

  /// Shapes of one family (boxes, rounded boxes of one smoothness, spheres of one
  /// resolution, planes) are one base mesh reshaped per piece, so pieces of any size draw
  /// in one instanced call: a base vertex at `p` with normal `n` lands at
  /// sign(p) * shape.xyz + shape.w * n. Null when the mesh belongs to no family.
  const Mesh* FamilyBase() const { return familyBase_; }
  /// This mesh's (xyz, w) in that formula.
  const Vector4& FamilyShape() const { return familyShape_; }
  /// Set by the builder that made the mesh, before it is shared.
  void SetFamily(const Mesh* base, const Vector4& shape) {
    familyBase_ = base;
    familyShape_ = shape;
  }

 private:
  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  Vector3 boundsMin_{0.0f};
  Vector3 boundsMax_{0.0f};
  std::uint64_t id_;
  const Mesh* familyBase_ = nullptr;  // cached meshes live as long as the process
  Vector4 familyShape_{0.0f};
};

}  // namespace engine
