#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {

class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& camObj = SceneObject::Create("Camera");
    camObj.GetTransform().SetPosition({0, 10, -10});
    camObj.GetTransform().SetRotation(LookRotation(Vector3(0, -10, 10)));
    camera = &camObj.AddComponent<Camera>();
    camera->SetFade(20.0f, 30.0f);
  }
  MeshRenderer& Piece(Vector3 at, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> m) {
    auto& o = SceneObject::Create("Piece");
    o.GetTransform().SetPosition(at);
    return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
  }
  Engine engine;
  Camera* camera = nullptr;
  DrawList list;
};

// Pieces sharing mesh and material become one batch whatever order they were made in;
// a hit flash on one of them rides on its instance and keeps it in the batch.
TEST_F(DrawListTest, EqualPiecesShareOneBatch) {
  auto road = std::make_shared<Material>("Road");
  auto pellet = std::make_shared<Material>("Pellet");
  auto tile = MeshBuilder::Box({1, 0.1f, 1});
  auto dot = MeshBuilder::Sphere(0.1f);
  std::vector<MeshRenderer*> pellets;
  for (int i = 0; i < 100; ++i) {
    Piece({(i % 10) * 0.4f - 2.0f, 0, 2.0f + i / 10}, tile, road);
    pellets.push_back(&Piece({(i % 10) * 0.4f - 2.0f, 0.3f, 2.0f + i / 10}, dot, pellet));
  }
  list.Build(*camera, 9.0f / 16.0f);
  ASSERT_EQ(list.Batches().size(), 2u);
  EXPECT_EQ(list.Instances().size(), 200u);
  for (const DrawBatch& b : list.Batches()) EXPECT_EQ(b.instanceCount, 100u);

  pellets[7]->GetMaterial()->SetFloat("_FlashAmount", 0.25f);
  pellets[7]->GetMaterial()->SetEmission(0.5f);
  list.Build(*camera, 9.0f / 16.0f);
  ASSERT_EQ(list.Batches().size(), 2u);
  int flashing = 0;
  for (const DrawInstance& instance : list.Instances())
    if (instance.glow == Vector2(0.5f, 0.25f)) ++flashing;
    else EXPECT_EQ(instance.glow, Vector2(0.0f));
  EXPECT_EQ(flashing, 1);
}

// Pieces behind the camera, past the far fade, on a layer the camera does not draw, or
// on inactive objects are left out; see-through pieces come last, far before near.
TEST_F(DrawListTest, CullingAndTransparentOrder) {
  auto solid = std::make_shared<Material>("Solid");
  auto glass = std::make_shared<Material>("Glass");
  glass->SetTransparent(true);
  auto box = MeshBuilder::Box({1, 1, 1});
  Piece({0, 0, 0}, box, solid);
  Piece({0, 0, -30}, box, solid);  // behind the camera
  Piece({0, 0, 40}, box, solid);   // beyond the fade
  Piece({1, 0, 0}, box, solid).GetSceneObject().SetLayer(5);
  camera->SetCullingMask(~(1u << 5));
  Piece({2, 0, 0}, box, solid).GetSceneObject().SetActive(false);
  Piece({0, 0, 2}, box, glass);
  Piece({0, 0, 5}, box, glass);
  list.Build(*camera, 9.0f / 16.0f);
  EXPECT_EQ(list.Culled(), 2);
  ASSERT_EQ(list.Batches().size(), 2u);  // the two glass boxes, neighbours after sorting, share a call
  EXPECT_FALSE(list.Batches()[0].transparent);
  EXPECT_EQ(list.Batches()[0].instanceCount, 1u);
  const DrawBatch& seeThrough = list.Batches()[1];
  ASSERT_TRUE(seeThrough.transparent);
  ASSERT_EQ(seeThrough.instanceCount, 2u);
  const auto first = list.Instances()[seeThrough.firstInstance].model[3];
  const auto second = list.Instances()[seeThrough.firstInstance + 1].model[3];
  EXPECT_GT(first.z, second.z);  // far before near
}

// A faded renderer draws its opaque material after the see-through pieces, nearest
// first, with its alpha on the colour; at full alpha again it rejoins the opaque pass.
TEST_F(DrawListTest, FadedRenderersDrawLastNearestFirst) {
  auto solid = std::make_shared<Material>("Solid", Color::FromBytes(200, 100, 50));
  auto glass = std::make_shared<Material>("Glass");
  glass->SetTransparent(true);
  auto box = MeshBuilder::Box({1, 1, 1});
  Piece({0, 0, 0}, box, solid);
  MeshRenderer& far = Piece({0, 0, 6}, box, solid);
  MeshRenderer& near = Piece({0, 0, 3}, box, solid);
  Piece({0, 0, 4.5f}, box, glass);
  far.SetAlpha(0.25f);
  near.SetAlpha(0.25f);
  list.Build(*camera, 9.0f / 16.0f);
  ASSERT_EQ(list.Batches().size(), 3u);
  EXPECT_FALSE(list.Batches()[0].transparent);
  EXPECT_TRUE(list.Batches()[1].transparent && !list.Batches()[1].faded);
  const DrawBatch& faded = list.Batches()[2];
  ASSERT_TRUE(faded.faded);
  ASSERT_EQ(faded.instanceCount, 2u);
  const DrawInstance& first = list.Instances()[faded.firstInstance];
  EXPECT_LT(first.model[3].z, list.Instances()[faded.firstInstance + 1].model[3].z);  // near before far
  EXPECT_FLOAT_EQ(first.tint.a, 0.25f);
  EXPECT_FLOAT_EQ(first.tint.r, solid->Color().r);

  near.SetAlpha(1.0f);
  far.SetAlpha(1.0f);
  list.Build(*camera, 9.0f / 16.0f);
  ASSERT_EQ(list.Batches().size(), 2u);
  EXPECT_EQ(list.Batches()[0].instanceCount, 3u);
  EXPECT_FALSE(list.Batches()[0].faded);
}

// Materials that differ only in colour draw in one call, each piece carrying its own
// colour; a texture or a different lighting model still needs a call of its own.
TEST_F(DrawListTest, ColoursRideOnInstances) {
  auto tile = MeshBuilder::Box({1, 0.1f, 1});
  const Color colours[] = {Color::FromBytes(200, 30, 30), Color::FromBytes(30, 200, 30),
                           Color::FromBytes(30, 30, 200)};
  for (int i = 0; i < 3; ++i) Piece({i - 1.0f, 0, 4}, tile, std::make_shared<Material>("Paint", colours[i]));
  list.Build(*camera, 9.0f / 16.0f);
  ASSERT_EQ(list.Batches().size(), 1u);
  ASSERT_EQ(list.Batches()[0].instanceCount, 3u);
  for (const DrawInstance& instance : list.Instances()) {
    const int x = static_cast<int>(std::lround(instance.model[3].x)) + 1;
    EXPECT_EQ(instance.tint, colours[x]) << "piece at x " << x - 1;
  }

  auto textured = std::make_shared<Material>("Poster");
  textured->SetMainTexture(Texture::Solid(Color::White()));
  Piece({0, 0, 6}, tile, textured);
  auto glow = std::make_shared<Material>("Glow", colours[0]);
  glow->SetShader(MaterialShader::Unlit);
  Piece({1, 0, 6}, tile, glow);
  list.Build(*camera, 9.0f / 16.0f);
  EXPECT_EQ(list.Batches().size(), 3u);
}

// Untextured boxes, rounded boxes (of one smoothness) and spheres of any size draw
// through their family's base mesh, one call per family, each piece with its own shape;
// a textured box keeps its own mesh, whose texture coordinates fit its size.
TEST_F(DrawListTest, ShapesOfOneFamilyShareTheirBaseMesh) {
  auto paint = std::make_shared<Material>("Paint");
  auto wide = MeshBuilder::Box({3, 0.1f, 1});
  Piece({-1, 0, 4}, wide, paint);
  Piece({0, 0, 4}, MeshBuilder::Box({0.2f, 0.5f, 0.2f}), paint);
  Piece({1, 0, 4}, MeshBuilder::RoundedBox({1, 0.5f, 1.5f}, 0.2f), paint);
  Piece({2, 0, 4}, MeshBuilder::RoundedBox({0.4f, 0.4f, 0.4f}, 0.1f), paint);
  list.Build(*camera, 9.0f / 16.0f);
  ASSERT_EQ(list.Batches().size(), 2u);
  for (const DrawBatch& b : list.Batches()) EXPECT_EQ(b.instanceCount, 2u);
  EXPECT_EQ(list.Batches()[0].mesh->FamilyBase(), list.Batches()[0].mesh);
  bool sawWide = false;
  for (const DrawInstance& instance : list.Instances())
    if (instance.shape == Vector4(1.5f, 0.05f, 0.5f, 0.0f)) sawWide = true;
  EXPECT_TRUE(sawWide);

  auto poster = std::make_shared<Material>("Poster");
  poster->SetMainTexture(Texture::Solid(Color::White()));
  Piece({0, 0, 6}, wide, poster);
  list.Build(*camera, 9.0f / 16.0f);
  ASSERT_EQ(list.Batches().size(), 3u);
  bool ownMesh = false;
  for (const DrawBatch& b : list.Batches()) ownMesh = ownMesh || b.mesh == wide.get();
  EXPECT_TRUE(ownMesh);
}

// Each piece is shaded as finely as it shows: at its corners when small on screen and
// short against the fade; the fade per pixel for a long piece reaching into it; light
// and fade per pixel for a rounded surface shown big (lit) and for textured pieces.
TEST_F(DrawListTest, PiecesAreShadedAsFinelyAsTheyShow) {
  auto lit = std::make_shared<Material>("Lit");
  auto unlit = std::make_shared<Material>("Unlit");
  unlit->SetShader(MaterialShader::Unlit);
  auto textured = std::make_shared<Material>("Poster");
  textured->SetMainTexture(Texture::Solid(Color::White()));
  // the camera looks from (0, 10, -10) at the origin; the fade starts 20 away
  const struct {
    const char* name;
    Vector3 at;
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    PieceShading expected;
  } cases[] = {
      {"small tile near", {0, 0, 0}, MeshBuilder::Box({1, 0.12f, 1}), lit, PieceShading::PerCorner},
      {"small tile in the fade", {0, 0, 9}, MeshBuilder::Box({1, 0.12f, 1}), lit, PieceShading::PerCorner},
      {"long field near", {0, 0, -2}, MeshBuilder::Box({11, 0.12f, 4}), lit, PieceShading::PerCorner},
      {"long field into the fade", {0, 0, 8}, MeshBuilder::Box({11, 0.12f, 4}), lit, PieceShading::FadePerPixel},
      {"small pellet", {0, 0, 0}, MeshBuilder::Sphere(0.1f, 4, 8), lit, PieceShading::PerCorner},
      {"big ball close by", {0, 7, -6}, MeshBuilder::Sphere(0.6f), lit, PieceShading::PerPixel},
      {"big unlit ball close by", {0, 7, -6}, MeshBuilder::Sphere(0.6f), unlit, PieceShading::PerCorner},
      {"big faceted box close by", {0, 7, -6}, MeshBuilder::Box({1.2f, 1.2f, 1.2f}), lit, PieceShading::PerCorner},
      {"textured tile", {0, 0, 0}, MeshBuilder::Box({1, 0.12f, 1}), textured, PieceShading::PerPixel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer& piece = Piece(c.at, c.mesh, c.material);
    list.Build(*camera, 9.0f / 16.0f);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].shading, c.expected);
    piece.GetSceneObject().SetActive(false);
  }
}

// Opaque batches come nearest first, so the depth test hides what lies behind them
// before it is shaded.
TEST_F(DrawListTest, OpaqueBatchesNearestFirst) {
  auto far = std::make_shared<Material>("Far");
  far->SetShader(MaterialShader::Unlit);  // another look: its own batch
  Piece({0, 0, 15}, MeshBuilder::Box({1, 1, 1}), far);
  Piece({0, 0, 1}, MeshBuilder::Sphere(0.5f), std::make_shared<Material>("Near"));
  Piece({0, 0, 8}, MeshBuilder::Cone(0.5f, 1.0f, 8), std::make_shared<Material>("Middle"));
  list.Build(*camera, 9.0f / 16.0f);
  ASSERT_EQ(list.Batches().size(), 3u);
  float previous = -1.0f;
  for (const DrawBatch& b : list.Batches()) {
    const float z = list.Instances()[b.firstInstance].model[3].z;
    EXPECT_GT(z, previous);
    previous = z;
  }
}

}  // namespace
}  // namespace engine
