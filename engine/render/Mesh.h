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

 private:
  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  Vector3 boundsMin_{0.0f};
  Vector3 boundsMax_{0.0f};
  std::uint64_t id_;
};

}  // namespace engine
