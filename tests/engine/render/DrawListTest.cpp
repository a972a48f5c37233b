#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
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
// an instance material on one of them splits it off.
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
  list.Build(*camera, 9.0f / 16.0f);
  EXPECT_EQ(list.Batches().size(), 3u);
}

// Pieces behind the camera, past the far fade, on a layer the camera does not draw, or
// on inactive objects are left out; see-through pieces come last, far before near.
TEST_F(DrawListTest, CullingAndTransparentOrder) {
  auto solid = std::make_shared<Material>("Solid");
  auto glass = std::make_shared<Material>("Glass");
  glass->SetTransparent(true);
  auto box = MeshBuilder::Box({1, 1, 1});
  Piece({0, 0, 0}, box, solid);
  Piece({0, 0, -30}, box, solid);                          // behind the camera
  Piece({0, 0, 40}, box, solid);                           // beyond the fade
  Piece({1, 0, 0}, box, solid).GetSceneObject().SetLayer(5);
  camera->SetCullingMask(~(1u << 5));
  Piece({2, 0, 0}, box, solid).GetSceneObject().SetActive(false);
  Piece({0, 0, 2}, box, glass);
  Piece({0, 0, 8}, box, glass);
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

}  // namespace
}  // namespace engine
