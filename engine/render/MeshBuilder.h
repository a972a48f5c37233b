#pragma once
// MeshBuilder: the low-poly shapes the whole city and every car are made of. Each
// shape is centred on the origin (planes lie in XZ facing +Y; cylinders and cones
// stand along +Y) and is built once per distinct set of parameters, then shared.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  /// A box of `size` with every edge rounded by `radius` (clamped to half the smallest
  /// side) using `segments` steps per rounded edge; radius 0 gives a plain box. Without a
  /// count the edge gets as few steps as look round at the sizes the game shows (one for a
  /// narrow bevel, two for a wide one): each step more adds about a hundred triangles a face
  /// row, and the software rasteriser pays for every one of them on every piece.
  static std::shared_ptr<const Mesh> RoundedBox(const Vector3& size, float radius = 0.0f, int segments = 0);
  /// A plain box: RoundedBox(size, 0).
  static std::shared_ptr<const Mesh> Box(const Vector3& size) { return RoundedBox(size, 0.0f, 1); }
  /// A capped cylinder of `radius` and `height` with `segments` sides.
  static std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments = 16);
  /// A cone with its base at -height/2 and its tip at +height/2.
  static std::shared_ptr<const Mesh> Cone(float radius, float height, int segments = 16);
  /// A UV sphere with `rings` bands from pole to pole and `segments` around.
  static std::shared_ptr<const Mesh> Sphere(float radius, int rings = 8, int segments = 16);
  /// A flat rectangle in XZ facing +Y, UVs 0..1 across it.
  static std::shared_ptr<const Mesh> Plane(float width, float depth);
  /// A flat ring in XZ facing +Y between the two radii, with `segments` steps around.
  static std::shared_ptr<const Mesh> Ring(float innerRadius, float outerRadius, int segments = 32);

  /// Meshes built so far (the cache never shrinks: shapes are few and small).
  static std::size_t CachedCount();
  /// Calls `visit` with every mesh built so far.
  static void ForEachCached(const std::function<void(const Mesh&)>& visit);
};

}  // namespace engine
