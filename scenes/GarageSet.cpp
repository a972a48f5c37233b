#include "scenes/GarageSet.h"

#include <map>
#include <memory>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Color.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "progression/GaragePlayer.h"
#include "progression/GarageScene.h"
#include "progression/garage/GarageRig.h"

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::SceneObject;
using engine::Vector3;

// Far to the side of the street grid, so the run world never shows behind the set.
const Vector3 GaragePosition(-80.0f, 0.0f, 0.0f);
// The turntable's top: the car stands on it, just under the blob shadows' height.
constexpr float TurntableTop = 0.07f;
// The garage camera's channel: only the garage's own brain follows its rig.
constexpr std::uint32_t GarageChannel = 2u;
// Above the run's follow and crash rigs.
constexpr int GarageCameraPriority = 30;

const Color WallColor = Color::FromBytes(110, 132, 220);
const Color WallTrimColor = Color::FromBytes(62, 74, 140);
const Color FloorColor = Color::FromBytes(132, 146, 190);
const Color FloorLineColor = Color::FromBytes(168, 180, 220);
const Color DoorColor = Color::FromBytes(236, 240, 250);
const Color DoorSlatColor = Color::FromBytes(188, 198, 230);
const Color TurntableColor = Color::FromBytes(222, 226, 242);
const Color TurntableRingColor = Color::FromBytes(186, 194, 226);
const Color NeonColor = Color::FromBytes(255, 126, 182);
const Color ShelfColor = Color::FromBytes(74, 90, 128);
const Color TyreColor = Color::FromBytes(40, 40, 52);
const Color LampColor = Color::FromBytes(255, 209, 102);
const Color SkyColor = Color::FromBytes(120, 150, 205);

std::shared_ptr<engine::Material> Paint(const Color& colour, float emission = 0.0f, bool shadows = false) {
  static std::map<std::tuple<float, float, float, float, float, bool>, std::shared_ptr<engine::Material>> cache;
  auto& material = cache[{colour.r, colour.g, colour.b, colour.a, emission, shadows}];
  if (!material) {
    material = std::make_shared<engine::Material>("Garage", colour);
    material->SetEmission(emission);
    material->SetReceivesShadows(shadows);
    material->SetTransparent(colour.a < 1.0f);
  }
  return material;
}

SceneObject& Part(SceneObject& parent, const char* name, std::shared_ptr<const engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> material, Vector3 position, Vector3 euler = Vector3(0.0f)) {
  SceneObject& part = SceneObject::Create(name, &parent);
  part.GetTransform().SetLocalPosition(position);
  if (euler != Vector3(0.0f)) part.GetTransform().SetLocalEulerAngles(euler);
  part.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return part;
}

void Room(SceneObject& set) {
  // the floor, tiled by thin lines, and the walls around the back half
  Part(set, "Floor", MeshBuilder::Box({16.0f, 0.1f, 16.0f}), Paint(FloorColor, 0.0f, true), {0, -0.05f, 2.0f});
  auto line = Paint(FloorLineColor, 0.0f, true);
  for (int i = -4; i <= 4; ++i) {
    Part(set, "FloorLine", MeshBuilder::Box({0.04f, 0.01f, 16.0f}), line, {1.6f * i + 0.8f, 0.001f, 2.0f});
    Part(set, "FloorLine", MeshBuilder::Box({16.0f, 0.01f, 0.04f}), line, {0, 0.001f, 1.6f * i + 1.2f});
  }
  Part(set, "BackWall", MeshBuilder::Box({16.0f, 9.0f, 0.3f}), Paint(WallColor), {0, 4.5f, 4.2f});
  Part(set, "Skirting", MeshBuilder::Box({16.0f, 0.2f, 0.1f}), Paint(WallTrimColor), {0, 0.1f, 4.02f});
  for (float side : {-1.0f, 1.0f})
    Part(set, "SideWall", MeshBuilder::Box({0.3f, 9.0f, 12.0f}), Paint(WallColor), {side * 5.0f, 4.5f, -1.0f});
  // the neon stripe along the back wall
  Part(set, "Neon", MeshBuilder::RoundedBox({7.0f, 0.08f, 0.06f}, 0.03f), Paint(NeonColor, 0.8f), {0, 2.1f, 4.02f});
}

void RollerDoor(SceneObject& set) {
  // the roller door behind the car: a frame, a panel and its slats
  SceneObject& door = SceneObject::Create("RollerDoor", &set);
  door.GetTransform().SetLocalPosition({0, 0, 4.0f});
  Part(door, "Panel", MeshBuilder::Box({2.6f, 1.7f, 0.08f}), Paint(DoorColor), {0, 0.85f, 0});
  for (int i = 0; i < 6; ++i)
    Part(door, "Slat", MeshBuilder::Box({2.6f, 0.03f, 0.04f}), Paint(DoorSlatColor), {0, 0.27f * i + 0.2f, -0.05f});
  auto trim = Paint(WallTrimColor);
  Part(door, "Lintel", MeshBuilder::RoundedBox({3.0f, 0.2f, 0.2f}, 0.05f), trim, {0, 1.8f, -0.04f});
  for (float side : {-1.0f, 1.0f})
    Part(door, "Post", MeshBuilder::RoundedBox({0.2f, 1.9f, 0.2f}, 0.05f), trim, {side * 1.4f, 0.95f, -0.04f});
}

void Shelf(SceneObject& set, float x) {
  // a shelf of spare tyres and paint tins beside the door
  SceneObject& shelf = SceneObject::Create("Shelf", &set);
  shelf.GetTransform().SetLocalPosition({x, 0, 3.3f});
  auto wood = Paint(ShelfColor);
  for (float y : {0.05f, 0.75f, 1.45f})
    Part(shelf, "Board", MeshBuilder::RoundedBox({1.1f, 0.08f, 0.55f}, 0.02f), wood, {0, y, 0});
  for (float side : {-1.0f, 1.0f})
    Part(shelf, "Upright", MeshBuilder::Box({0.06f, 1.6f, 0.5f}), wood, {side * 0.53f, 0.8f, 0});
  auto tyre = MeshBuilder::Cylinder(0.24f, 0.16f, 14);
  for (int i = 0; i < 2; ++i) Part(shelf, "Tyre", tyre, Paint(TyreColor), {-0.24f + 0.48f * i, 0.33f, 0}, {90, 0, 0});
  const Color tins[] = {Color::FromBytes(92, 214, 169), Color::FromBytes(255, 200, 61),
                        Color::FromBytes(255, 126, 182)};
  for (int i = 0; i < 3; ++i)
    Part(shelf, "Tin", MeshBuilder::Cylinder(0.12f, 0.24f, 12), Paint(tins[i]), {-0.32f + 0.32f * i, 0.91f, 0});
}

void Turntable(SceneObject& set) {
  // a low round stage with a glowing rim; the car's shadow lies on its top
  Part(set, "Turntable", MeshBuilder::Cylinder(1.15f, TurntableTop, 40), Paint(TurntableColor, 0.0f, true),
       {0, TurntableTop * 0.5f, 0});
  Part(set, "TurntableRim", MeshBuilder::Cylinder(1.2f, TurntableTop * 0.6f, 40), Paint(NeonColor, 0.7f),
       {0, TurntableTop * 0.3f, 0});
  Part(set, "TurntableRing", MeshBuilder::Cylinder(0.95f, 0.004f, 40), Paint(TurntableRingColor, 0.0f, true),
       {0, TurntableTop + 0.001f, 0});
  Part(set, "TurntableCentre", MeshBuilder::Cylinder(0.9f, 0.006f, 40), Paint(TurntableColor, 0.0f, true),
       {0, TurntableTop + 0.002f, 0});
}

void Lamp(SceneObject& set) {
  // the lamp over the turntable, just above the picture (the score sits there), and the
  // soft beam it throws onto the car
  SceneObject& lamp = SceneObject::Create("Lamp", &set);
  lamp.GetTransform().SetLocalPosition({0, 2.45f, 0.2f});
  Part(lamp, "Cord", MeshBuilder::Cylinder(0.015f, 2.0f, 6), Paint(TyreColor), {0, 1.0f, 0});
  Part(lamp, "Shade", MeshBuilder::Cone(0.45f, 0.35f, 20), Paint(LampColor), {0, 0, 0});
  Part(lamp, "Bulb", MeshBuilder::Sphere(0.14f, 6, 12), Paint(Color::White(), 1.0f), {0, -0.17f, 0});
  engine::Color beam = Color::FromBytes(255, 246, 214).WithAlpha(0.14f);
  auto beamMaterial = Paint(beam, 0.6f);
  beamMaterial->SetShader(engine::MaterialShader::Unlit);
  Part(lamp, "Beam", MeshBuilder::Cone(1.1f, 2.3f, 28), beamMaterial, {0, -1.3f, 0});
}

}  // namespace

GarageScene& BuildGarage() {
  // Built inactive: the display car and the camera are in place before the garage
  // registers and makes the car its own template.
  SceneObject& root = SceneObject::Create("Garage");
  root.SetActive(false);
  root.GetTransform().SetPosition(GaragePosition);
  GarageScene& garage = root.AddComponent<GarageScene>();
  garage.rigTemplateFor = &GarageRig::TemplateFor;

  SceneObject& set = SceneObject::Create("Set", &root);
  Room(set);
  RollerDoor(set);
  Shelf(set, -2.05f);
  Shelf(set, 2.05f);
  Turntable(set);
  Lamp(set);

  // The display car faces the camera at a three-quarter angle.
  SceneObject& car = SceneObject::Create("DisplayCar", &root);
  car.GetTransform().SetLocalPosition({0, TurntableTop, 0});
  car.GetTransform().SetLocalEulerAngles({0, 205.0f, 0});
  garage.garagePlayerInstance = &car.AddComponent<GaragePlayer>();

  // Light from above and in front, a little from the left.
  SceneObject& light = SceneObject::Create("GarageLight", &root);
  light.GetTransform().SetRotation(engine::LookRotation(Vector3(0.45f, -1.0f, 0.7f)));
  engine::DirectionalLight& sun = light.AddComponent<engine::DirectionalLight>();
  sun.SetColor(Color(1.0f, 0.96f, 0.9f));
  sun.SetAmbient(Color(0.72f, 0.74f, 0.84f));
  sun.SetShadowStrength(0.3f);

  // The camera stands in front of the car and a little above it, aimed under the car so
  // the car sits in the upper half of the portrait screen with room below for the menu.
  SceneObject& cameraObject = SceneObject::Create("GarageCamera", &root);
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetBackgroundColor(SkyColor);
  camera.SetClipPlanes(0.3f, 60.0f);
  camera.SetFieldOfView(46.0f);
  engine::CameraBrain& brain = cameraObject.AddComponent<engine::CameraBrain>();
  brain.SetChannelMask(GarageChannel);
  brain.SetBlendTime(0.0f);
  garage.garageCamera = &camera;

  SceneObject& rigObject = SceneObject::Create("GarageVirtualCamera", &root);
  rigObject.GetTransform().SetLocalPosition({0, 1.15f, -4.8f});
  engine::VirtualCamera& rig = rigObject.AddComponent<engine::VirtualCamera>();
  rig.SetPriority(GarageCameraPriority);
  rig.SetChannel(GarageChannel);
  rig.SetLookAt(&car);
  rig.SetLookAtOffset(Vector3(0.0f, -0.3f, 0.0f));
  rig.SetFieldOfView(46.0f);

  root.SetActive(true);
  return garage;
}
