#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

TEST(Material, FloatsDefaultToZeroAndCopiesAreIndependent) {
  Material body("Body", Color(1, 0, 0));
  EXPECT_EQ(body.GetFloat("_FlashAmount"), 0.0f);
  EXPECT_FALSE(body.HasFloat("_FlashAmount"));
  body.SetFloat("_FlashAmount", 0.25f);
  body.SetFloat("_FlashAmount", 0.5f);
  EXPECT_EQ(body.GetFloat("_FlashAmount"), 0.5f);
  auto copy = Material::Instantiate(body);
  EXPECT_EQ(copy->Name(), "Body (Instance)");
  copy->SetFloat("_FlashAmount", 0.0f);
  copy->SetMainTextureOffset({0.1f, -0.2f});
  EXPECT_EQ(body.GetFloat("_FlashAmount"), 0.5f);
  EXPECT_EQ(body.MainTextureOffset(), Vector2(0.0f));
}

// Two cars share a body material: a shared change shows on both, an instance change
// only on the car that asked for it, and setting a shared material again drops the
// instance.
TEST(MeshRenderer, SharedAndInstanceMaterials) {
  Engine engine;
  auto body = std::make_shared<Material>("Body", Color(1, 0, 0));
  auto glass = std::make_shared<Material>("Glass");
  auto& carA = SceneObject::Create("A").AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 1}), body);
  auto& carB = SceneObject::Create("B").AddComponent<MeshRenderer>(MeshBuilder::Box({1, 1, 1}), body);
  carA.SetSharedMaterialAt(2, glass);
  ASSERT_EQ(carA.MaterialCount(), 3u);
  EXPECT_EQ(carA.SharedMaterials()[1], nullptr);
  EXPECT_EQ(carA.InstanceAt(1), nullptr);  // an empty slot stays empty

  body->SetColor(Color(0, 0, 1));
  EXPECT_EQ(carB.SharedMaterial()->Color(), Color(0, 0, 1));

  Material* own = carA.GetMaterial();
  ASSERT_NE(own, nullptr);
  const std::shared_ptr<Material> ownHeld = carA.SharedMaterials()[0];
  EXPECT_EQ(own, carA.GetMaterial());  // made once
  EXPECT_TRUE(carA.IsInstance(0));
  EXPECT_FALSE(carA.IsInstance(2));
  own->SetFloat("_FlashAmount", 0.25f);
  EXPECT_EQ(carB.SharedMaterial()->GetFloat("_FlashAmount"), 0.0f);
  EXPECT_EQ(body->GetFloat("_FlashAmount"), 0.0f);
  EXPECT_EQ(carA.SharedMaterials()[2], glass);

  carA.SetSharedMaterial(body);
  EXPECT_FALSE(carA.IsInstance(0));
  EXPECT_NE(carA.GetMaterial(), own);  // a fresh copy of the shared body
  EXPECT_EQ(carA.GetMaterial()->GetFloat("_FlashAmount"), 0.0f);
}

}  // namespace
}  // namespace engine
