/*
 * Makes the vertices and indices of six kinds of shape and hands the meshes out from one cache
 * keyed by their parameters. A shape that belongs to a family fetches its family's base first,
 * unless it is that base, and then goes through Cached, which builds a missing mesh and finishes
 * it before other callers can see it. The cache lock is held during the build, so the base must be
 * fetched before entering Cached. Triangles wind counter-clockwise seen from the side their
 * normals point to.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace engine {
namespace {

constexpr float Pi = 3.14159265358979f;

// The shape leads the key, so a cylinder and a cone with the same numbers stay apart. Slots a
// shape does not use are filled with 0.
enum class Shape { RoundedBox, Cylinder, Cone, Sphere, Plane, Ring };
using Key = std::tuple<Shape, float, float, float, float, int, int>;

// Guards the map below. It is not recursive: code running under it, such as a build callback, must
// not call back into a function that locks it.
std::mutex cacheMutex;
// Entries are added but not erased, which keeps the raw base pointers passed to SetFamily valid.
std::map<Key, std::shared_ptr<const Mesh>>& Cache() {
  static std::map<Key, std::shared_ptr<const Mesh>> cache;
  return cache;
}

// Looks up and builds under one lock, so two threads asking for the same key get the same mesh.
// The price is that other requests wait while a mesh is built. If the build throws, nothing is
// stored and the next request tries again.
template <class Build>
std::shared_ptr<const Mesh> Cached(const Key& key, Build&& build) {
  std::lock_guard lock(cacheMutex);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto mesh = build();
  cache.emplace(key, mesh);
  return mesh;
}

void AddQuad(std::vector<std::uint32_t>& idx, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // a b / d c, counter-clockwise seen from the front
  idx.insert(idx.end(), {a, d, b, b, d, c});
}

// One axis of a rounded box face: flat in the middle, `segments` steps around each edge.
std::vector<float> RoundedAxis(float half, float radius, int segments) {
  // Gives 2 * (segments + 1) coordinates in rising order. For half 2, radius 1 and one segment
  // they are -2, -1, 1, 2: a step for each edge and one flat span between. When the radius equals
  // half, the two middle values meet and the flat span has no width.
  std::vector<float> t;
  if (radius <= 0.0f) return {-half, half};
  for (int i = 0; i <= segments; ++i) {
    const float a = (Pi / 2) * static_cast<float>(i) / segments;  // from the edge inward
    t.push_back(-half + radius - radius * std::cos(a));
  }
  for (int i = 0; i <= segments; ++i) {
    const float a = (Pi / 2) * static_cast<float>(i) / segments;
    t.push_back(half - radius + radius * std::sin(a));
  }
  return t;
}

// Lays a grid on each of the six faces of the sharp box, then pulls every grid point onto the
// rounded surface: clamp it to the inner box, and go out from there by the radius. With size 4 and
// radius 1, the grid point (2, 2, 1) clamps to (1, 1, 1), gets the normal (0.707, 0.707, 0) and
// lands at (1.707, 1.707, 1).
std::shared_ptr<Mesh> BuildRoundedBox(const Vector3& size, float radius, int segments) {
  const Vector3 half = glm::abs(size) * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  segments = std::max(1, segments);
  const Vector3 inner = half - Vector3(radius);
  std::vector<Vertex> verts;
  std::vector<std::uint32_t> idx;
  // faces: normal axis, the two in-plane axes chosen so u x v = normal
  struct Face {
    int n;
    float sign;
    int u;
    int v;
  };
  const Face faces[6] = {{0, 1, 2, 1}, {0, -1, 1, 2}, {1, 1, 0, 2}, {1, -1, 2, 0}, {2, 1, 1, 0}, {2, -1, 0, 1}};
  for (const Face& f : faces) {
    // order u and v so their cross product points along the face normal
    int u = f.u, v = f.v;
    Vector3 eu(0.0f), ev(0.0f), en(0.0f);
    eu[u] = 1.0f;
    ev[v] = 1.0f;
    en[f.n] = f.sign;
    // The index order further down relies on u x v pointing outward. On the +X face u starts as z
    // and v as y; z x y is -x, so they are swapped.
    if (glm::dot(glm::cross(eu, ev), en) < 0.0f) std::swap(u, v);
    const std::vector<float> us = RoundedAxis(half[u], radius, segments);
    const std::vector<float> vs = RoundedAxis(half[v], radius, segments);
    // Faces do not share vertices: on a plain box the normals differ across an edge, and the
    // texture coordinates start again on each face.
    const auto base = static_cast<std::uint32_t>(verts.size());
    for (std::size_t j = 0; j < vs.size(); ++j)
      for (std::size_t i = 0; i < us.size(); ++i) {
        Vector3 p(0.0f);
        p[f.n] = f.sign * half[f.n];
        p[u] = us[i];
        p[v] = vs[j];
        Vertex vert;
        if (radius > 0.0f) {
          const Vector3 core = glm::clamp(p, -inner, inner);
          const Vector3 d = p - core;
          // A radius too tiny to leave a usable direction falls back to the face normal instead of
          // normalising almost nothing.
          vert.normal = glm::length(d) > 1e-6f ? glm::normalize(d) : en;
          vert.position = core + vert.normal * radius;
        } else {
          vert.position = p;
          vert.normal = en;
        }
        // The small term keeps a side of zero length from dividing 0 by 0.
        vert.uv = {(us[i] + half[u]) / (2 * half[u] + 1e-9f), (vs[j] + half[v]) / (2 * half[v] + 1e-9f)};
        verts.push_back(vert);
      }
    const auto row = static_cast<std::uint32_t>(us.size());
    for (std::uint32_t j = 0; j + 1 < vs.size(); ++j)
      for (std::uint32_t i = 0; i + 1 < row; ++i) {
        const std::uint32_t a = base + j * row + i;
        // (i,j) (i+1,j) (i+1,j+1) (i,j+1) runs counter-clockwise seen along the normal
        idx.insert(idx.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
      }
  }
  return std::make_shared<Mesh>(radius > 0.0f ? "RoundedBox" : "Box", std::move(verts), std::move(idx));
}

std::shared_ptr<Mesh> BuildCylinder(float radius, float height, int segments, bool cone) {
  segments = std::max(3, segments);
  const float h = height * 0.5f;
  std::vector<Vertex> verts;
  std::vector<std::uint32_t> idx;
  // the side: a bottom and a top ring (a cone's top ring collapses to the tip)
  const float slope = cone ? radius / std::max(height, 1e-6f) : 0.0f;
  // Runs one step past the last side, so the seam has two sets of vertices in the same place, one
  // with u = 0 and one with u = 1. Sharing them would squeeze the whole texture backwards into the
  // last side.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * Pi * static_cast<float>(i) / segments;
    const Vector3 dir(std::cos(a), 0.0f, -std::sin(a));
    // A cone of radius 1 and height 2 has slope 0.5, so its normals go 0.894 outward and 0.447 up,
    // square to a side that drops 2 while it goes out 1.
    const Vector3 normal = glm::normalize(dir + Vector3(0.0f, slope, 0.0f));
    const float u = static_cast<float>(i) / segments;
    verts.push_back({dir * radius + Vector3(0, -h, 0), normal, {u, 0.0f}});
    // The tip is repeated for each step around because every copy carries its own normal and u.
    verts.push_back({cone ? Vector3(0, h, 0) : dir * radius + Vector3(0, h, 0), normal, {u, 1.0f}});
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
    const std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    // The two top vertices coincide on a cone, so the second triangle of the quad would have no
    // area.
    if (cone) idx.insert(idx.end(), {b0, b1, t0});
    else idx.insert(idx.end(), {b0, b1, t1, b0, t1, t0});
  }
  // caps: a centre and a ring each
  for (int side = cone ? 0 : -1; side <= 0; ++side) {
    // A cylinder runs side -1 and then 0, top cap before bottom; a cone runs just 0 and gets the
    // bottom alone.
    const bool top = side < 0;
    const float y = top ? h : -h;
    const Vector3 n(0.0f, top ? 1.0f : -1.0f, 0.0f);
    const auto centre = static_cast<std::uint32_t>(verts.size());
    // Caps need their own rim vertices, since those of the side have normals that point outward.
    verts.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * Pi * static_cast<float>(i) / segments;
      const Vector3 dir(std::cos(a), 0.0f, -std::sin(a));
      verts.push_back({dir * radius + Vector3(0, y, 0), n, {0.5f + dir.x * 0.5f, 0.5f - dir.z * 0.5f}});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      const std::uint32_t r0 = centre + 1 + i, r1 = r0 + 1;
      // The ring runs counter-clockwise seen from above, so the bottom cap reverses it to face
      // down.
      if (top) idx.insert(idx.end(), {centre, r0, r1});
      else idx.insert(idx.end(), {centre, r1, r0});
    }
  }
  return std::make_shared<Mesh>(cone ? "Cone" : "Cylinder", std::move(verts), std::move(idx));
}

// A grid of rings + 1 rows by segments + 1 columns. The first and last rows each collapse to a
// pole, and the extra column closes the texture seam.
std::shared_ptr<Mesh> BuildSphere(float radius, int rings, int segments) {
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  std::vector<Vertex> verts;
  std::vector<std::uint32_t> idx;
  for (int r = 0; r <= rings; ++r) {
    const float polar = Pi * static_cast<float>(r) / rings;  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * Pi * static_cast<float>(s) / segments;
      const Vector3 n(std::sin(polar) * std::cos(a), std::cos(polar), -std::sin(polar) * std::sin(a));
      verts.push_back({n * radius, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings}});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = r * row + s, b = a + row;
      // Next to a pole one triangle of each quad has no area and is left out. With 8 rings and 16
      // segments that leaves 224 triangles instead of 256.
      if (r != 0) idx.insert(idx.end(), {a, b, a + 1});
      if (r + 1 != static_cast<std::uint32_t>(rings)) idx.insert(idx.end(), {a + 1, b, b + 1});
    }
  return std::make_shared<Mesh>("Sphere", std::move(verts), std::move(idx));
}

std::shared_ptr<Mesh> BuildPlane(float width, float depth) {
  const float w = width * 0.5f, d = depth * 0.5f;
  const Vector3 up(0, 1, 0);
  std::vector<Vertex> verts = {
      {{-w, 0, d}, up, {0, 0}}, {{w, 0, d}, up, {1, 0}}, {{w, 0, -d}, up, {1, 1}}, {{-w, 0, -d}, up, {0, 1}}};
  std::vector<std::uint32_t> idx;
  // Gives the triangles 3-0-2 and 2-0-1, which both face +Y.
  AddQuad(idx, 3, 2, 1, 0);
  return std::make_shared<Mesh>("Plane", std::move(verts), std::move(idx));
}

std::shared_ptr<const Mesh> BuildRing(float inner, float outer, int segments) {
  const Vector3 up(0, 1, 0);
  std::vector<Vertex> verts;
  std::vector<std::uint32_t> idx;
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / segments, a = 2.0f * Pi * u;
    const float c = std::cos(a), s = std::sin(a);
    verts.push_back({{inner * c, 0, inner * s}, up, {u, 0}});
    verts.push_back({{outer * c, 0, outer * s}, up, {u, 1}});
  }
  for (int i = 0; i < segments; ++i) {
    // Inner and outer vertices alternate, so step i starts at index 2 * i. The angle turns from +X
    // towards +Z here, the opposite way to the cylinder.
    const auto in0 = static_cast<std::uint32_t>(2 * i), out0 = in0 + 1, in1 = in0 + 2, out1 = in0 + 3;
    idx.insert(idx.end(), {in0, in1, out0, out0, in1, out1});  // counter-clockwise seen from above
  }
  return std::make_shared<Mesh>("Ring", std::move(verts), std::move(idx));
}

}  // namespace

// The family bases: every box, rounded box (per smoothness), sphere (per resolution),
// plane, cylinder and cone (per number of sides) is its base reshaped (see Mesh::Reshape).
// A rounded box's vertices sit at sign(p) * inner + radius * normal; the base has inner 1
// and radius 1, so every coordinate keeps its sign. Plain boxes and planes have radius 0,
// spheres inner 0; cylinders and cones are their base scaled.
const Vector3 BaseRoundedBoxSize{4.0f, 4.0f, 4.0f};
const Vector3 BaseBoxSize{2.0f, 2.0f, 2.0f};

std::shared_ptr<const Mesh> MeshBuilder::RoundedBox(const Vector3& size, float radius, int segments) {
  const Vector3 half = glm::abs(size) * 0.5f;
  // The radius that is really built. A box of 1 x 0.3 x 1 asked for radius 0.5 gets 0.15, and with
  // no count given, two segments.
  const float effective = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  // Segments mean nothing on a plain box; forcing 1 lets requests with different counts share one
  // cache entry.
  if (radius <= 0.0f) segments = 1;
  else if (segments <= 0) segments = effective < 0.1f ? 1 : 2;
  segments = std::max(1, segments);
  const bool rounded = effective > 0.0f;
  // This test ends the recursion below, so it must match the sizes and radii passed there exactly.
  const bool isBase = rounded ? (size == BaseRoundedBoxSize && radius == 1.0f) : size == BaseBoxSize;
  // the base first: building it takes the cache lock too
  const std::shared_ptr<const Mesh> base = isBase    ? nullptr
                                           : rounded ? RoundedBox(BaseRoundedBoxSize, 1.0f, segments)
                                                     : RoundedBox(BaseBoxSize, 0.0f, 1);
  // The key holds the radius as asked for, not the clamped one.
  return Cached({Shape::RoundedBox, size.x, size.y, size.z, radius, segments, 0}, [&] {
    auto mesh = BuildRoundedBox(size, radius, segments);
    // For the 1 x 0.3 x 1 box with effective radius 0.15 the shape is (0.35, 0, 0.35, 0.15). A
    // base mesh names itself as its base.
    mesh->SetFamily(base ? base.get() : mesh.get(), Vector4(half - Vector3(effective), effective));
    mesh->SetRoundness(effective);
    return std::shared_ptr<const Mesh>(mesh);
  });
}

namespace {

std::shared_ptr<const Mesh> CylinderOrCone(float radius, float height, int segments, bool cone) {
  // Cylinders and cones of one number of sides are their base (radius 1, height 2) scaled.
  const bool scalable = radius > 0.0f && height > 0.0f;
  const bool isBase = radius == 1.0f && height == 2.0f;
  // A zero or negative radius or height cannot be had by scaling the base, so such a mesh joins no
  // family and its FamilyBase stays null.
  const std::shared_ptr<const Mesh> base = !scalable || isBase ? nullptr : CylinderOrCone(1.0f, 2.0f, segments, cone);
  return Cached({cone ? Shape::Cone : Shape::Cylinder, radius, height, 0, 0, segments, 0}, [&] {
    auto mesh = BuildCylinder(radius, height, segments, cone);
    mesh->SetRoundness(std::abs(radius));
    // Half the height, because the base already spans -1 to 1: radius 0.5 and height 3 give the
    // scale (0.5, 1.5, 0.5).
    if (scalable)
      mesh->SetFamily(base ? base.get() : mesh.get(), Vector4(radius, height * 0.5f, radius, Mesh::ScaledFamily));
    return std::shared_ptr<const Mesh>(mesh);
  });
}

}  // namespace

std::shared_ptr<const Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
  return CylinderOrCone(radius, height, segments, false);
}

std::shared_ptr<const Mesh> MeshBuilder::Cone(float radius, float height, int segments) {
  return CylinderOrCone(radius, height, segments, true);
}

std::shared_ptr<const Mesh> MeshBuilder::Sphere(float radius, int rings, int segments) {
  const std::shared_ptr<const Mesh> base = radius == 1.0f ? nullptr : Sphere(1.0f, rings, segments);
  return Cached({Shape::Sphere, radius, 0, 0, 0, rings, segments}, [&] {
    auto mesh = BuildSphere(radius, rings, segments);
    // With xyz at zero only w * normal is left, which is a point on a sphere of this radius.
    mesh->SetFamily(base ? base.get() : mesh.get(), Vector4(0.0f, 0.0f, 0.0f, radius));
    mesh->SetRoundness(radius);
    return std::shared_ptr<const Mesh>(mesh);
  });
}

std::shared_ptr<const Mesh> MeshBuilder::Plane(float width, float depth) {
  const std::shared_ptr<const Mesh> base = width == 2.0f && depth == 2.0f ? nullptr : Plane(2.0f, 2.0f);
  return Cached({Shape::Plane, width, depth, 0, 0, 0, 0}, [&] {
    auto mesh = BuildPlane(width, depth);
    // The base corners lie at -1 and 1, and just their signs count: a 10 x 4 plane has the shape
    // (5, 0, 2, 0), which puts corner (-1, 0, 1) at (-5, 0, 2).
    mesh->SetFamily(base ? base.get() : mesh.get(), Vector4(width * 0.5f, 0.0f, depth * 0.5f, 0.0f));
    return std::shared_ptr<const Mesh>(mesh);
  });
}

// Rings have no family base, as one scale could not set the two radii separately.
std::shared_ptr<const Mesh> MeshBuilder::Ring(float innerRadius, float outerRadius, int segments) {
  return Cached({Shape::Ring, innerRadius, outerRadius, 0, 0, segments, 0},
                [&] { return BuildRing(innerRadius, outerRadius, segments); });
}

// The lock is held for the whole walk, so `visit` must not ask MeshBuilder for a mesh or a count.
void MeshBuilder::ForEachCached(const std::function<void(const Mesh&)>& visit) {
  std::lock_guard lock(cacheMutex);
  for (const auto& [key, mesh] : Cache()) visit(*mesh);
}

// Bases count too: a first request for a sphere of radius 2 adds two entries, radius 1 and radius
// 2.
std::size_t MeshBuilder::CachedCount() {
  std::lock_guard lock(cacheMutex);
  return Cache().size();
}

}  // namespace engine
