#include "screens/tutorial/FTUHandLook.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "screens/kit/Theme.h"

using engine::MeshBuilder;
using engine::SceneObject;
using engine::Vector3;

namespace {

std::shared_ptr<engine::Material> Paint(const engine::Color& colour, float emission) {
  auto m = std::make_shared<engine::Material>("FTUHand", colour);
  m->SetEmission(emission);
  return m;
}

void Block(SceneObject& parent, const char* name, Vector3 size, Vector3 at, const std::shared_ptr<engine::Material>& m,
           float yaw = 0.0f) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.GetTransform().SetLocalPosition(at);
  if (yaw != 0.0f) o.GetTransform().SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
  o.AddComponent<engine::MeshRenderer>(MeshBuilder::RoundedBox(size, 0.045f, 3), m);
}

}  // namespace

SceneObject& BuildFTUHand(SceneObject* parent) {
  SceneObject& root = SceneObject::Create("FTUHand", parent);
  // The run camera looks down from behind the car at about 60 degrees: tip the hand's
  // face toward it.
  SceneObject& body = SceneObject::Create("Body", &root);
  body.GetTransform().SetLocalEulerAngles(Vector3(-30.0f, 0.0f, 0.0f));
  const auto skin = Paint(Theme::White, 0.35f);
  const auto outline = Paint(Theme::Ink, 0.0f);
  const auto cuff = Paint(Theme::Calm, 0.2f);
  // Everything is placed from the fingertip at the origin, the hand trailing behind (-z).
  // A dark copy a little larger and lower outlines the skin against pale pavement.
  const float lift = 0.06f;
  Block(body, "FingerOutline", {0.15f, 0.08f, 0.40f}, {0.0f, -lift, -0.17f}, outline);
  Block(body, "PalmOutline", {0.44f, 0.08f, 0.42f}, {0.09f, -lift, -0.52f}, outline);
  Block(body, "Finger", {0.11f, 0.1f, 0.36f}, {0.0f, 0.0f, -0.17f}, skin);
  Block(body, "Palm", {0.40f, 0.1f, 0.38f}, {0.09f, 0.0f, -0.52f}, skin);
  for (int i = 0; i < 3; ++i) {
    const float x = 0.1f + 0.1f * static_cast<float>(i);
    Block(body, "Knuckle", {0.09f, 0.11f, 0.12f}, {x, 0.02f, -0.33f}, skin);
  }
  Block(body, "Thumb", {0.10f, 0.1f, 0.22f}, {-0.13f, 0.01f, -0.5f}, skin, -35.0f);
  Block(body, "Cuff", {0.44f, 0.14f, 0.14f}, {0.09f, 0.0f, -0.78f}, cuff);
  return root;
}
