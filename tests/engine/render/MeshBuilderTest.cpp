#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

struct ShapeCase {
  std::string name;
  std::function<std::shared_ptr<const Mesh>()> build;
  std::size_t vertices;
  std::size_t indices;
  Vector3 extent;  // expected bounds size
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

// Every shape: the expected counts and bounds, unit normals pointing away from the
// centre, and triangles wound counter-clockwise seen from outside (agreeing with the
// normals), so back-face culling never eats a visible face.
TEST_P(MeshShapes, CountsBoundsNormalsAndWinding) {
  const ShapeCase& c = GetParam();
  auto mesh = c.build();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Vertices().size(), c.vertices);
  EXPECT_EQ(mesh->Indices().size(), c.indices);
  const Vector3 size = mesh->BoundsMax() - mesh->BoundsMin();
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(size[a], c.extent[a], 1e-4f) << "axis " << a;
  for (const Vertex& v : mesh->Vertices()) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
  }
  const auto& idx = mesh->Indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vertex& a = mesh->Vertices()[idx[i]];
    const Vertex& b = mesh->Vertices()[idx[i + 1]];
    const Vertex& d = mesh->Vertices()[idx[i + 2]];
    const Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
    if (glm::length(face) < 1e-8f) continue;  // slivers at a rounded corner
    EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapes,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                    return MeshBuilder::Box({2, 1, 4});
                  },
                  24,
                  36,
                  {2, 1, 4}},
        // 3 segments: 8 points per face axis, 7x7 quads per face
        ShapeCase{"RoundedBox",
                  [] {
                    return MeshBuilder::RoundedBox({1, 0.6f, 1.4f}, 0.2f, 3);
                  },
                  6 * 64,
                  6 * 49 * 6,
                  {1, 0.6f, 1.4f}},
        ShapeCase{"Cylinder",
                  [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 8); },
                  18 + 2 * 10,
                  8 * 6 + 2 * 8 * 3,
                  {1, 2, 1}},
        ShapeCase{"Cone", [] { return MeshBuilder::Cone(1.0f, 3.0f, 8); }, 18 + 10, 8 * 3 + 8 * 3, {2, 3, 2}},
        ShapeCase{"Sphere", [] { return MeshBuilder::Sphere(0.5f, 4, 8); }, 5 * 9, (2 * 8 + 2 * 8 * 2) * 3, {1, 1, 1}},
        ShapeCase{"Plane", [] { return MeshBuilder::Plane(3, 5); }, 4, 6, {3, 0, 5}},
        ShapeCase{"Ring", [] { return MeshBuilder::Ring(0.4f, 0.5f, 8); }, 2 * 9, 8 * 6, {1, 0, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(MeshBuilder, SameParametersShareOneMeshAndRadiusIsClamped) {
  auto a = MeshBuilder::RoundedBox({1, 1, 1}, 0.25f);
  EXPECT_EQ(a, MeshBuilder::RoundedBox({1, 1, 1}, 0.25f));
  EXPECT_NE(a, MeshBuilder::RoundedBox({1, 1, 1}, 0.3f));
  // a radius larger than the box turns it into a rounded blob that still fits the size
  auto blob = MeshBuilder::RoundedBox({0.4f, 2, 2}, 5.0f);
  EXPECT_NEAR(blob->BoundsMax().x - blob->BoundsMin().x, 0.4f, 1e-4f);
  EXPECT_NEAR(blob->BoundsMax().y - blob->BoundsMin().y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A shape drawn through its family's base must land exactly where its own vertices
// are (Mesh::Reshape, what the world programs do), vertex for vertex, with the same normals.
TEST(MeshFamilies, ReshapingTheBaseGivesTheShape) {
  const std::pair<const char*, std::shared_ptr<const Mesh>> shapes[] = {
      {"box", MeshBuilder::Box({2, 1, 4})},
      {"flat box", MeshBuilder::Box({0.07f, 0.01f, 0.24f})},
      {"rounded box", MeshBuilder::RoundedBox({1, 0.6f, 1.4f}, 0.2f)},
      {"round cube", MeshBuilder::RoundedBox({0.5f, 0.5f, 0.5f}, 0.25f)},
      {"smoother box", MeshBuilder::RoundedBox({3, 2, 1}, 0.3f, 5)},
      {"sphere", MeshBuilder::Sphere(0.27f, 8, 12)},
      {"plane", MeshBuilder::Plane(3, 5)},
      {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, 8)},
      {"flat wide cylinder", MeshBuilder::Cylinder(1.2f, 0.1f, 16)},
      {"cone", MeshBuilder::Cone(0.3f, 1.5f, 8)},
  };
  for (const auto& [name, mesh] : shapes) {
    SCOPED_TRACE(name);
    const Mesh* base = mesh->FamilyBase();
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->FamilyBase(), base);
    ASSERT_EQ(base->Vertices().size(), mesh->Vertices().size());
    EXPECT_EQ(base->Indices(), mesh->Indices());
    const Vector4 shape = mesh->FamilyShape();
    for (std::size_t i = 0; i < mesh->Vertices().size(); ++i) {
      const Vertex reshaped = Mesh::Reshape(base->Vertices()[i], shape);
      const Vertex& own = mesh->Vertices()[i];
      for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(reshaped.position[a], own.position[a], 1e-5f) << "vertex " << i;
        EXPECT_NEAR(reshaped.normal[a], own.normal[a], 1e-5f) << "vertex " << i;
      }
    }
  }
  // Shapes no base can be scaled into keep their own mesh.
  EXPECT_EQ(MeshBuilder::Cylinder(0.5f, 0.0f, 8)->FamilyBase(), nullptr);
  EXPECT_EQ(MeshBuilder::Ring(0.5f, 1.0f)->FamilyBase(), nullptr);
}

}  // namespace
}  // namespace engine
