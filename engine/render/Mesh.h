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

  /// One normal per triangle: lighting worked out at the corners is exact.
  bool Faceted() const { return faceted_; }
  /// The radius of the mesh's roundest part (a rounded box's edges, a sphere, a
  /// cylinder's side): how big its light's gradients are. 0 for a faceted mesh; the
  /// bounding radius unless its builder said better.
  float Roundness() const { return roundness_; }
  void SetRoundness(float radius) { roundness_ = faceted_ ? 0.0f : radius; }

  /// Unique for the life of the process (renderers key their GPU copies by it).
  std::uint64_t Id() const { return id_; }

  /// Shapes of one family (boxes, rounded boxes of one smoothness, spheres of one
  /// resolution, planes, cylinders and cones of one number of sides) are one base mesh
  /// reshaped per piece, so pieces of any size draw in one instanced call (see Reshape).
  /// Null when the mesh belongs to no family.
  const Mesh* FamilyBase() const { return familyBase_; }
  /// This mesh's (xyz, w) for Reshape.
  const Vector4& FamilyShape() const { return familyShape_; }
  /// The w of a family that scales its base instead of rounding it (cylinders, cones).
  static constexpr float ScaledFamily = -2.0f;
  /// Where a family's base vertex lands for `shape`: sign(p) * xyz + w * n (boxes,
  /// rounded boxes, spheres, planes: w is the rounding), or for w == ScaledFamily
  /// p * xyz with the normal n / xyz made unit again. The world programs do the same.
  static Vertex Reshape(const Vertex& base, const Vector4& shape);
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
  bool faceted_ = true;
  float roundness_ = 0.0f;
  const Mesh* familyBase_ = nullptr;  // cached meshes live as long as the process
  Vector4 familyShape_{0.0f};
};

}  // namespace engine
