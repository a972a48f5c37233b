#include "scenes/WorldLook.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/VirtualCamera.h"  // LookRotation
#include "engine/render/Texture.h"
#include "foundation/BWLog.h"
#include "play/visuals/CharacterSpriteAnimation.h"
#include "play/visuals/ChaseMarkers.h"
#include "play/visuals/CloudsCrashFraming.h"
#include "play/visuals/FloatingTextMotion.h"
#include "play/visuals/MaterialSwapper.h"
#include "play/visuals/OccluderFader.h"
#include "play/visuals/SeeThroughOccluder.h"
#include "progression/CarLook.h"
#include "services/accessibility/AccessibilitySettings.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "world/Game.h"
#include "world/Grid.h"
#include "world/WorldPiece.h"
#include "world/WorldTemplates.h"
#include "world/spawn/PickupType.h"
#include "world/layout/RoadPiece.h"

using engine::Color;
using engine::Material;
using engine::MeshBuilder;
using engine::SceneObject;
using engine::Vector3;

namespace {

// ---------------------------------------------------------------------------------
// palette: one shared material per colour, so equal pieces draw in one batch
// ---------------------------------------------------------------------------------

const Color RoadColor = Color::FromBytes(64, 66, 78);
const Color GrassColor = Color::FromBytes(120, 205, 95);
const Color PavementColor = Color::FromBytes(226, 204, 166);
const Color KerbColor = Color::FromBytes(225, 225, 230);
const Color TrunkColor = Color::FromBytes(150, 100, 60);
const Color LeafColor = Color::FromBytes(70, 170, 75);
const Color PineColor = Color::FromBytes(40, 135, 85);
const Color WaterColor = Color::FromBytes(90, 170, 235);
const Color RoofRed = Color::FromBytes(220, 85, 70);
const Color WindowColor = Color::FromBytes(90, 130, 170);
const Color PelletColor = Color::FromBytes(255, 240, 170);
const Color CoinColor = Color::FromBytes(255, 200, 40);
const Color PowerColor = Color::FromBytes(255, 110, 200);
const Color DarkColor = Color::FromBytes(30, 30, 38);

std::shared_ptr<Material> Paint(const Color& c, float emission = 0.0f, bool shadows = false) {
  static std::map<std::tuple<float, float, float, float, float, bool>, std::shared_ptr<Material>> cache;
  auto& m = cache[{c.r, c.g, c.b, c.a, emission, shadows}];
  if (!m) {
    m = std::make_shared<Material>("Paint", c);
    m->SetEmission(emission);
    m->SetReceivesShadows(shadows);
  }
  return m;
}

SceneObject& Part(SceneObject& parent, const char* name, std::shared_ptr<const engine::Mesh> mesh,
                  std::shared_ptr<Material> material, Vector3 position, Vector3 euler = Vector3(0.0f),
                  bool shadow = false) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.SetLayer(parent.Layer());
  o.GetTransform().SetLocalPosition(position);
  if (euler != Vector3(0.0f)) o.GetTransform().SetLocalEulerAngles(euler);
  o.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material)).SetCastsShadow(shadow);
  return o;
}

// ---------------------------------------------------------------------------------
// ground and road pieces (local frame: +z is the pattern's top line, +x its right)
// ---------------------------------------------------------------------------------

constexpr float GroundTop = 0.06f;

void Ground(SceneObject& o, bool pavement) {
  Part(o, "Ground", MeshBuilder::Box({1.0f, 0.12f, 1.0f}), Paint(pavement ? PavementColor : GrassColor),
       {0, GroundTop - 0.06f, 0});
}

enum Side { North = 1, East = 2, South = 4, West = 8 };
enum Corner { NE = 1, SE = 2, SW = 4, NW = 8 };

void Kerbs(SceneObject& o, int sides, int nubs) {
  auto kerb = Paint(KerbColor);
  auto along = MeshBuilder::Box({1.0f, 0.1f, 0.14f});
  const float y = GroundTop + 0.02f, e = 0.5f - 0.07f;
  if (sides & North) Part(o, "Kerb", along, kerb, {0, y, e});
  if (sides & South) Part(o, "Kerb", along, kerb, {0, y, -e});
  if (sides & East) Part(o, "Kerb", along, kerb, {e, y, 0}, {0, 90, 0});
  if (sides & West) Part(o, "Kerb", along, kerb, {-e, y, 0}, {0, 90, 0});
  auto nub = MeshBuilder::Box({0.14f, 0.1f, 0.14f});
  if (nubs & NE) Part(o, "Nub", nub, kerb, {e, y, e});
  if (nubs & SE) Part(o, "Nub", nub, kerb, {e, y, -e});
  if (nubs & SW) Part(o, "Nub", nub, kerb, {-e, y, -e});
  if (nubs & NW) Part(o, "Nub", nub, kerb, {-e, y, e});
}

// White lane dashes on a straight stretch of road. One road template serves every road
// cell, so the piece learns which way its road runs each time it is spawned, from its
// cell's neighbour mask: dashes along the road when exactly the two opposite neighbours
// are road, none on corners, junctions and dead ends (where they would point nowhere).
class LaneDashes : public engine::Component {
 public:
  SceneObject* dashes = nullptr;
  engine::MeshRenderer* renderers[2] = {nullptr, nullptr};

  void OnEnable() override {
    const LaneDirection along = Along();
    for (engine::MeshRenderer* r : renderers)
      if (r) r->SetVisible(along != LaneDirection::None);
    if (dashes && along != LaneDirection::None)
      dashes->GetTransform().SetRotation(
          engine::EulerDegrees(0.0f, along == LaneDirection::Across ? 90.0f : 0.0f, 0.0f));
  }

 private:
  enum class LaneDirection { None, Up, Across };

  LaneDirection Along() const {
    Game* game = Game::Instance();
    if (!game) return LaneDirection::None;
    const Vector3& at = GetTransform().LocalPosition();
    const ::Point point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.z)));
    const GridCell& cell = game->GetGrid()[point];
    if (!(cell.point == point) || !cell.isRoad) return LaneDirection::None;
    // neighbour bits 2*i for direction i: up 1, right 4, down 16, left 64
    const unsigned edges = cell.mask & (1u | 4u | 16u | 64u);
    if (edges == (1u | 16u)) return LaneDirection::Up;
    if (edges == (4u | 64u)) return LaneDirection::Across;
    return LaneDirection::None;
  }
};

void RoadDashes(SceneObject& o) {
  // two dashes a cell, so a pellet at the centre sits in a gap and the pattern runs on
  // evenly from cell to cell
  SceneObject& holder = SceneObject::Create("LaneDashes", &o);
  holder.SetLayer(o.Layer());
  auto& lane = o.AddComponent<LaneDashes>();
  lane.dashes = &holder;
  auto dash = MeshBuilder::Box({0.07f, 0.01f, 0.24f});
  auto white = Paint(Color::FromBytes(245, 245, 240), 0.1f);
  for (int i = 0; i < 2; ++i) {
    SceneObject& d = Part(holder, "LaneDash", dash, white, {0, 0.006f, i == 0 ? -0.25f : 0.25f});
    lane.renderers[i] = d.GetComponent<engine::MeshRenderer>();
    lane.renderers[i]->SetVisible(false);
  }
}

bool DressGroundPiece(SceneObject& o, std::string_view kind) {
  if (kind == "Road" || kind == "InvalidRoad") {
    Part(o, "Asphalt", MeshBuilder::Plane(1.0f, 1.0f), Paint(RoadColor, 0.0f, true), {0, 0, 0});
    if (kind == "Road") RoadDashes(o);
    return true;
  }
  const auto dot = kind.find('.');
  if (dot == std::string_view::npos) return false;
  const bool pavement = kind.substr(0, dot) == "Pavement";
  const std::string_view shape = kind.substr(dot + 1);
  // which edges meet a road, and which corners only touch one diagonally
  static const std::map<std::string_view, std::pair<int, int>> shapes = {
      {"Ground", {0, 0}},
      {"CornerNub", {0, NE}},
      {"CornerNubCross", {0, NE | SW}},
      {"CornerNubFour", {0, NE | SE | SW | NW}},
      {"CornerNubPair", {0, NE | NW}},
      {"CornerNubThree", {0, NE | NW | SE}},
      {"KerbCorner", {North | East, 0}},
      {"KerbCornerNub", {North | East, SW}},
      {"KerbEdge", {North, 0}},
      {"KerbEdgeNubBoth", {North, SW | SE}},
      {"KerbEdgeNubLeft", {North, SW}},
      {"KerbEdgeNubRight", {North, SE}},
      {"KerbEnd", {North | East | South, 0}},
      {"KerbIsland", {North | East | South | West, 0}},
      {"KerbStrip", {North | South, 0}},
      {"InvalidWall", {0, 0}},
  };
  const auto it = shapes.find(shape);
  if (it == shapes.end()) return false;
  Ground(o, pavement);
  Kerbs(o, it->second.first, it->second.second);
  if (shape == "InvalidWall")
    Part(o, "Hedge", MeshBuilder::RoundedBox({0.9f, 0.5f, 0.9f}, 0.2f), Paint(PineColor), {0, GroundTop + 0.25f, 0});
  return true;
}

// ---------------------------------------------------------------------------------
// pickups
// ---------------------------------------------------------------------------------

// Coins turn and power pellets bob, so the pickups worth chasing catch the eye. Only
// drawing runs have it; it moves the look's own child object, never the pickup.
class PickupMotion : public engine::Component {
 public:
  float turnDegreesPerSecond = 0.0f;
  float bobHeight = 0.0f;
  void Update() override {
    t_ += engine::Time::DeltaTime();
    engine::Transform& tr = GetTransform();
    if (turnDegreesPerSecond != 0.0f) tr.SetLocalEulerAngles({0.0f, t_ * turnDegreesPerSecond, 0.0f});
    if (bobHeight != 0.0f) tr.SetLocalPosition({0.0f, bobHeight * std::sin(t_ * 4.0f), 0.0f});
  }

 private:
  float t_ = 0.0f;
};

bool DressPickup(SceneObject& o, PickupType type) {
  switch (type) {
    case PickupType::Pellet:
      Part(o, "Dot", MeshBuilder::Sphere(0.1f, 4, 8), Paint(PelletColor, 0.35f), {0, 0.3f, 0});
      return true;
    case PickupType::BigPellet:
      Part(o, "Dot", MeshBuilder::Sphere(0.2f, 6, 10), Paint(PelletColor, 0.45f), {0, 0.35f, 0}, {}, true);
      return true;
    case PickupType::Coin:
    case PickupType::BigCoin: {
      const float r = type == PickupType::Coin ? 0.2f : 0.32f;
      SceneObject& spinner = SceneObject::Create("Spinner", &o);
      spinner.SetLayer(o.Layer());
      spinner.AddComponent<PickupMotion>().turnDegreesPerSecond = 180.0f;
      Part(spinner, "Coin", MeshBuilder::Cylinder(r, 0.07f, 16), Paint(CoinColor, 0.2f), {0, r + 0.15f, 0}, {90, 0, 0},
           true);
      Part(spinner, "Face", MeshBuilder::Cylinder(r * 0.6f, 0.08f, 12), Paint(Color::FromBytes(255, 230, 120), 0.3f),
           {0, r + 0.15f, 0}, {90, 0, 0});
      return true;
    }
    case PickupType::Powerup: {
      SceneObject& bobber = SceneObject::Create("Bobber", &o);
      bobber.SetLayer(o.Layer());
      bobber.AddComponent<PickupMotion>().bobHeight = 0.06f;
      Part(bobber, "Power", MeshBuilder::Sphere(0.27f, 8, 12), Paint(PowerColor, 0.35f), {0, 0.4f, 0}, {}, true);
      Part(bobber, "Glint", MeshBuilder::Sphere(0.08f, 4, 6), Paint(Color::White(), 0.8f), {-0.09f, 0.52f, -0.15f});
      return true;
    }
    case PickupType::None:
    case PickupType::Count: break;
  }
  return false;
}

// ---------------------------------------------------------------------------------
// power-up decorations, shown above a car (the spring on its roof) while a power-up
// runs: each says at a glance which power-up it is
// ---------------------------------------------------------------------------------

SceneObject& Mover(SceneObject& o, float turn, float bob) {
  SceneObject& m = SceneObject::Create("Motion", &o);
  m.SetLayer(o.Layer());
  // twice the size of a pickup: the camera is high above the street
  m.GetTransform().SetLocalScale(Vector3(2.0f));
  auto& motion = m.AddComponent<PickupMotion>();
  motion.turnDegreesPerSecond = turn;
  motion.bobHeight = bob;
  return m;
}

void Note(SceneObject& o, Vector3 at, std::shared_ptr<Material> ink) {
  Part(o, "Head", MeshBuilder::Sphere(0.09f, 4, 8), ink, at);
  Part(o, "Stem", MeshBuilder::Box({0.03f, 0.3f, 0.03f}), ink, at + Vector3(0.08f, 0.15f, 0));
  Part(o, "Flag", MeshBuilder::Box({0.12f, 0.04f, 0.03f}), ink, at + Vector3(0.13f, 0.28f, 0), {0, 0, -25});
}

bool DressAttachment(SceneObject& o, std::string_view kind) {
  const std::string_view what = kind.substr(kind.find('.') + 1);
  if (what == "Horn") {
    SceneObject& m = Mover(o, 0.0f, 0.05f);
    Part(m, "Bell", MeshBuilder::Cone(0.16f, 0.3f, 12), Paint(Color::FromBytes(255, 200, 40), 0.3f), {0, 0, 0.08f},
         {90, 0, 0});
    Part(m, "Bulb", MeshBuilder::Sphere(0.1f, 6, 8), Paint(Color::FromBytes(230, 60, 50), 0.2f), {0, 0, -0.14f});
  } else if (what == "MusicNotes") {
    SceneObject& m = Mover(o, 120.0f, 0.08f);
    auto ink = Paint(Color::FromBytes(170, 80, 230), 0.35f);
    Note(m, {-0.2f, 0, 0}, ink);
    Note(m, {0.15f, 0.12f, 0.05f}, ink);
  } else if (what == "DoubleDots") {
    SceneObject& m = Mover(o, 90.0f, 0.05f);
    for (float x : {-0.14f, 0.14f})
      Part(m, "Dot", MeshBuilder::Sphere(0.12f, 6, 10), Paint(PelletColor, 0.6f), {x, 0, 0});
  } else if (what == "Magnet") {
    SceneObject& m = Mover(o, 0.0f, 0.05f);
    auto red = Paint(Color::FromBytes(230, 50, 50), 0.2f), tip = Paint(Color::FromBytes(220, 225, 235), 0.3f);
    Part(m, "Bow", MeshBuilder::Box({0.4f, 0.1f, 0.1f}), red, {0, 0.2f, 0});
    for (float x : {-0.15f, 0.15f}) {
      Part(m, "Arm", MeshBuilder::Box({0.1f, 0.22f, 0.1f}), red, {x, 0.06f, 0});
      Part(m, "Tip", MeshBuilder::Box({0.1f, 0.08f, 0.1f}), tip, {x, -0.09f, 0});
    }
  } else if (what == "SnowCloud") {
    SceneObject& m = Mover(o, 40.0f, 0.04f);
    auto white = Paint(Color::FromBytes(250, 250, 255), 0.4f), flake = Paint(Color::FromBytes(170, 215, 255), 0.5f);
    for (int i = 0; i < 4; ++i)
      Part(m, "Puff", MeshBuilder::Sphere(0.2f, 6, 10), white, {-0.27f + 0.18f * i, (i % 2) * 0.08f, (i % 2) * 0.06f});
    for (int i = 0; i < 3; ++i)
      Part(m, "Flake", MeshBuilder::Sphere(0.05f, 4, 6), flake, {-0.2f + 0.2f * i, -0.3f - 0.12f * (i % 2), 0});
  } else if (what == "Spring") {
    // sits at the car's own height: a coil on the roof, where the camera sees it
    auto steel = Paint(Color::FromBytes(200, 205, 215), 0.25f);
    for (int i = 0; i < 4; ++i)
      Part(o, "Coil", MeshBuilder::Cylinder(0.16f, 0.04f, 16), steel, {0, 0.72f + 0.07f * i, -0.05f});
    Part(o, "Cap", MeshBuilder::Cylinder(0.2f, 0.05f, 16), Paint(Color::FromBytes(235, 60, 60), 0.3f),
         {0, 1.0f, -0.05f});
  } else if (what == "SweepTarget") {
    SceneObject& m = Mover(o, 60.0f, 0.0f);
    auto red = Paint(Color::FromBytes(235, 50, 60), 0.5f), white = Paint(Color::White(), 0.5f);
    Part(m, "Outer", MeshBuilder::Ring(0.26f, 0.34f, 24), red, {0, 0, 0});
    Part(m, "Middle", MeshBuilder::Ring(0.16f, 0.26f, 24), white, {0, 0, 0});
    Part(m, "Inner", MeshBuilder::Ring(0.0f, 0.16f, 24), red, {0, 0, 0});
  } else if (what == "SweepDust") {
    auto dust = Paint(Color::FromBytes(200, 185, 160), 0.2f);
    for (int i = 0; i < 5; ++i)
      Part(o, "Dust", MeshBuilder::Sphere(0.14f + 0.04f * (i % 2), 5, 8), dust,
           {-0.3f + 0.15f * i, -1.2f + 0.1f * (i % 3), -0.1f * (i % 2)});
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------
// effects a kind shows over its car (named in its kinds table row)
// ---------------------------------------------------------------------------------

// Three "z" letters drift up and away from a sleeping car, growing as they rise, then
// start again at the roof, so a sleeper reads as asleep at a glance. Only drawing runs
// have it; it moves the look's own letters, never the car.
class SleepDrift : public engine::Component {
 public:
  static constexpr int Letters = 3;
  static constexpr float FacingCameraTilt = 55.0f;
  SceneObject* letters[Letters] = {};

  void Update() override {
    t_ += engine::Time::DeltaTime();
    // The letters keep facing the camera, which looks up the street from behind and
    // above, whichever way the car turns.
    GetTransform().SetRotation(engine::EulerDegrees(FacingCameraTilt, 0.0f, 0.0f));
    for (int i = 0; i < Letters; ++i) {
      if (!letters[i]) continue;
      // each letter takes two seconds to rise, a third of the way behind the one before
      const float phase = std::fmod(t_ * 0.5f + static_cast<float>(i) / Letters, 1.0f);
      engine::Transform& tr = letters[i]->GetTransform();
      tr.SetLocalPosition({0.35f * phase + 0.06f * std::sin(phase * 9.0f), 0.8f * phase, 0.0f});
      tr.SetLocalScale(Vector3(0.4f + 0.6f * phase));
    }
  }

 private:
  float t_ = 0.0f;
};

// A "Z" of three flat bars, upright and facing back towards the camera.
void Zee(SceneObject& letter, std::shared_ptr<Material> ink) {
  auto bar = MeshBuilder::Box({0.3f, 0.07f, 0.04f});
  Part(letter, "Top", bar, ink, {0, 0.12f, 0});
  Part(letter, "Bottom", bar, ink, {0, -0.12f, 0});
  Part(letter, "Slant", MeshBuilder::Box({0.07f, 0.36f, 0.04f}), ink, {0, 0, 0}, {0, 0, -45});
}

bool DressEffect(SceneObject& o, std::string_view kind) {
  if (kind == "Effects.Sleep") {
    auto ink = Paint(Color::FromBytes(215, 230, 255), 0.7f);
    SceneObject& drift = SceneObject::Create("Zzz", &o);
    drift.SetLayer(o.Layer());
    // large like the decorations: the camera is high above the street
    drift.GetTransform().SetLocalScale(Vector3(1.6f));
    auto& motion = drift.AddComponent<SleepDrift>();
    for (int i = 0; i < SleepDrift::Letters; ++i) {
      SceneObject& letter = SceneObject::Create("Z", &drift);
      letter.SetLayer(o.Layer());
      Zee(letter, ink);
      motion.letters[i] = &letter;
    }
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------
// the colour-blind look's kind marks: a sign on each enemy car's roof whose shape says
// its kind (the colours, from a palette red-green colour blindness keeps apart, only
// help), on a dark plate that stands out on any paint and any road
// ---------------------------------------------------------------------------------

// Shows the mark while the colour-blind look is on; asks every frame (a flag, no
// subscription), so a switch on the settings screen shows at once.
class KindMarkSwitch : public engine::Component {
 public:
  SceneObject* mark = nullptr;
  void LateUpdate() override {
    const bool on = AccessibilitySettings::ColourBlindPalette().Value();
    if (mark && mark->ActiveSelf() != on) mark->SetActive(on);
  }
};

void KindMark(SceneObject& car, EnemyType type) {
  SceneObject& mark = SceneObject::Create("KindMark", &car);
  mark.SetLayer(car.Layer());
  mark.GetTransform().SetLocalPosition({0.0f, 0.95f, -0.05f});
  Part(mark, "Plate", MeshBuilder::Cylinder(0.34f, 0.04f, 24), Paint(DarkColor, 0.1f), {0, 0, 0});
  const float y = 0.04f;
  switch (type) {
    case EnemyType::DumbEnemy:  // a disc, orange
      Part(mark, "Disc", MeshBuilder::Cylinder(0.24f, 0.05f, 24), Paint(Color::FromBytes(230, 159, 0), 0.4f),
           {0, y, 0});
      break;
    case EnemyType::DownEnemy:  // a triangle pointing back down the street, sky blue
      Part(mark, "Triangle", MeshBuilder::Cylinder(0.28f, 0.05f, 3), Paint(Color::FromBytes(86, 180, 233), 0.4f),
           {0, y, 0}, {0, 90, 0});
      break;
    case EnemyType::ChargeEnemy:  // a diamond, vermilion
      Part(mark, "Diamond", MeshBuilder::Cylinder(0.27f, 0.05f, 4), Paint(Color::FromBytes(213, 94, 0), 0.4f),
           {0, y, 0});
      break;
    case EnemyType::SleepEnemy:  // a ring, yellow
      Part(mark, "Ring", MeshBuilder::Ring(0.13f, 0.26f, 24), Paint(Color::FromBytes(240, 228, 66), 0.4f),
           {0, y + 0.03f, 0});
      break;
    case EnemyType::TeethEnemy: {  // a cross, reddish purple
      auto ink = Paint(Color::FromBytes(204, 121, 167), 0.4f);
      Part(mark, "Bar", MeshBuilder::Box({0.46f, 0.05f, 0.13f}), ink, {0, y, 0}, {0, 45, 0});
      Part(mark, "Bar", MeshBuilder::Box({0.46f, 0.05f, 0.13f}), ink, {0, y, 0}, {0, -45, 0});
      break;
    }
    case EnemyType::None:
    case EnemyType::Count: break;
  }
  car.AddComponent<KindMarkSwitch>().mark = &mark;
  mark.SetActive(AccessibilitySettings::ColourBlindPalette().Value());
}

// ---------------------------------------------------------------------------------
// props (placed at the centre of their footprint)
// ---------------------------------------------------------------------------------

void Tree(SceneObject& o, Vector3 at, float scale = 1.0f) {
  Part(o, "Trunk", MeshBuilder::Cylinder(0.07f * scale, 0.4f * scale, 8), Paint(TrunkColor),
       at + Vector3(0, GroundTop + 0.2f * scale, 0));
  Part(o, "Crown", MeshBuilder::Sphere(0.32f * scale, 6, 10), Paint(LeafColor),
       at + Vector3(0, GroundTop + 0.6f * scale, 0), {}, true);
}

void Pine(SceneObject& o, Vector3 at) {
  Part(o, "Trunk", MeshBuilder::Cylinder(0.06f, 0.3f, 8), Paint(TrunkColor), at + Vector3(0, GroundTop + 0.15f, 0));
  Part(o, "Lower", MeshBuilder::Cone(0.35f, 0.55f, 10), Paint(PineColor), at + Vector3(0, GroundTop + 0.5f, 0), {},
       true);
  Part(o, "Upper", MeshBuilder::Cone(0.25f, 0.45f, 10), Paint(PineColor), at + Vector3(0, GroundTop + 0.82f, 0));
}

void House(SceneObject& o, Vector3 size, const Color& wall, const Color& roof, bool shopSign = false) {
  const float h = size.y;
  Part(o, "Walls", MeshBuilder::RoundedBox(size, 0.06f), Paint(wall), {0, GroundTop + h * 0.5f, 0}, {}, true);
  Part(o, "Roof", MeshBuilder::RoundedBox({size.x + 0.1f, 0.14f, size.z + 0.1f}, 0.05f), Paint(roof),
       {0, GroundTop + h + 0.07f, 0});
  auto glass = Paint(WindowColor, 0.1f);
  auto pane = MeshBuilder::Box({0.18f, 0.18f, 0.02f});
  for (float x = -size.x * 0.5f + 0.2f; x < size.x * 0.5f - 0.1f; x += 0.32f)
    for (float y = 0.3f; y < h - 0.1f; y += 0.34f)
      Part(o, "Window", pane, glass, {x, GroundTop + y, -size.z * 0.5f - 0.01f});
  if (shopSign)
    Part(o, "Awning", MeshBuilder::Box({size.x * 0.9f, 0.06f, 0.2f}), Paint(Color::FromBytes(240, 90, 90)),
         {0, GroundTop + 0.35f, -size.z * 0.5f - 0.1f}, {-20, 0, 0});
}

// Props tall enough to hide a car behind them from the camera's height.
bool IsTall(std::string_view kind) {
  static const std::set<std::string_view> tall = {"TreeRound", "TreePine",  "TreeCluster", "Kiosk",
                                                  "HouseBlue", "ShopSmall", "Barn",        "ApartmentBlock"};
  return tall.contains(kind);
}

bool DressProp(SceneObject& o, std::string_view kind) {
  if (kind == "TreeRound") Tree(o, {0, 0, 0});
  else if (kind == "TreePine") Pine(o, {0, 0, 0});
  else if (kind == "TreeCluster") {
    Tree(o, {-0.45f, 0, -0.4f}, 1.2f);
    Pine(o, {0.5f, 0, -0.3f});
    Tree(o, {0.1f, 0, 0.5f}, 1.4f);
  } else if (kind == "Bush") {
    Part(o, "Bush", MeshBuilder::Sphere(0.3f, 6, 10), Paint(LeafColor), {0, GroundTop + 0.15f, 0}, {}, true);
  } else if (kind == "HedgeRow") {
    Part(o, "Hedge", MeshBuilder::RoundedBox({1.8f, 0.45f, 0.5f}, 0.18f), Paint(PineColor), {0, GroundTop + 0.22f, 0},
         {}, true);
  } else if (kind == "FlowerBed") {
    Part(o, "Bed", MeshBuilder::RoundedBox({0.8f, 0.12f, 0.8f}, 0.05f), Paint(Color::FromBytes(140, 95, 60)),
         {0, GroundTop + 0.06f, 0});
    const Color petals[] = {Color::FromBytes(255, 120, 160), Color::FromBytes(255, 220, 80), Color::White()};
    for (int i = 0; i < 5; ++i)
      Part(o, "Flower", MeshBuilder::Sphere(0.08f, 4, 6), Paint(petals[i % 3], 0.1f),
           {-0.25f + 0.12f * i, GroundTop + 0.16f, (i % 2 ? 0.15f : -0.15f)});
  } else if (kind == "PondSmall") {
    Part(o, "Water", MeshBuilder::RoundedBox({1.7f, 0.06f, 0.8f}, 0.03f), Paint(WaterColor, 0.1f),
         {0, GroundTop + 0.01f, 0});
  } else if (kind == "Fountain") {
    Part(o, "Basin", MeshBuilder::Cylinder(0.42f, 0.18f, 16), Paint(KerbColor), {0, GroundTop + 0.09f, 0}, {}, true);
    Part(o, "Water", MeshBuilder::Cylinder(0.35f, 0.2f, 16), Paint(WaterColor, 0.2f), {0, GroundTop + 0.1f, 0});
    Part(o, "Spout", MeshBuilder::Cylinder(0.06f, 0.45f, 8), Paint(KerbColor), {0, GroundTop + 0.3f, 0});
  } else if (kind == "Bench") {
    Part(o, "Seat", MeshBuilder::Box({0.6f, 0.06f, 0.22f}), Paint(TrunkColor), {0, GroundTop + 0.2f, 0}, {}, true);
    Part(o, "Back", MeshBuilder::Box({0.6f, 0.18f, 0.05f}), Paint(TrunkColor), {0, GroundTop + 0.32f, 0.1f});
  } else if (kind == "Hydrant") {
    Part(o, "Hydrant", MeshBuilder::Cylinder(0.09f, 0.3f, 10), Paint(Color::FromBytes(230, 60, 50)),
         {0, GroundTop + 0.15f, 0}, {}, true);
    Part(o, "Cap", MeshBuilder::Sphere(0.09f, 4, 8), Paint(Color::FromBytes(230, 60, 50)), {0, GroundTop + 0.3f, 0});
  } else if (kind == "Lamppost") {
    Part(o, "Pole", MeshBuilder::Cylinder(0.04f, 0.9f, 8), Paint(DarkColor), {0, GroundTop + 0.45f, 0}, {}, true);
    Part(o, "Lamp", MeshBuilder::Sphere(0.1f, 4, 8), Paint(Color::FromBytes(255, 240, 180), 0.8f),
         {0, GroundTop + 0.95f, 0});
  } else if (kind == "Kiosk") {
    House(o, {0.7f, 0.55f, 0.6f}, Color::FromBytes(120, 200, 230), Color::White(), true);
  } else if (kind == "HouseBlue") {
    House(o, {1.6f, 0.9f, 1.5f}, Color::FromBytes(130, 175, 235), RoofRed);
  } else if (kind == "ShopSmall") {
    House(o, {1.7f, 0.8f, 0.8f}, Color::FromBytes(250, 235, 200), Color::FromBytes(90, 160, 120), true);
  } else if (kind == "Barn") {
    House(o, {1.7f, 1.0f, 1.6f}, Color::FromBytes(200, 70, 60), Color::White());
  } else if (kind == "ApartmentBlock") {
    House(o, {1.8f, 2.2f, 1.7f}, Color::FromBytes(245, 225, 170), Color::FromBytes(150, 150, 160));
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------
// cars: a chunky rounded body, a cabin, wheels and two eyes on the roof line. The eye
// objects are "eye_bits_L"/"eye_bits_R" with their own eye material; the animator's
// joints "eyeDriver_L"/"eyeDriver_R" rest at the model's origin and slide the pupils by
// the texture offset as they move from it. The car's movement owns the model's root, so
// the animator leans and hops the "Pivot" under it (body and wheels) and the eyes ride
// on the pivot's pose, which leaves their own scale free for blinking.
// ---------------------------------------------------------------------------------

constexpr const char* CarRigController = "animations/cars/CarRig.json";

// Keeps the eyes on the bonnet while the pivot leans, hops and squashes: each eye takes
// the pivot's pose applied to its resting place. Runs after the animator has posed.
class EyesOnPivot : public engine::Component {
 public:
  void Set(engine::Transform& pivotTransform, engine::Transform& left, engine::Transform& right) {
    pivot = &pivotTransform;
    eyes[0] = {&left, left.LocalPosition()};
    eyes[1] = {&right, right.LocalPosition()};
  }
  void LateUpdate() override {
    if (!pivot) return;
    const engine::Quaternion turn = pivot->LocalRotation();
    for (const Eye& eye : eyes) {
      eye.transform->SetLocalPosition(pivot->LocalPosition() + turn * (pivot->LocalScale() * eye.rest));
      eye.transform->SetLocalRotation(turn);
    }
  }

 private:
  struct Eye {
    engine::Transform* transform = nullptr;
    Vector3 rest{0.0f};
  };
  engine::Transform* pivot = nullptr;  // the pivot and the eyes are children of this object
  Eye eyes[2];
};

std::shared_ptr<engine::Texture> EyeTexture() {
  // the pupil sits where the sphere faces forward and a little up (u 0.75, v 0.62)
  static std::shared_ptr<engine::Texture> eye = [] {
    auto t = std::make_shared<engine::Texture>(64, 32, "Eye");
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const float du = (x + 0.5f) / 64.0f - 0.75f, dv = (1.0f - (y + 0.5f) / 32.0f) - 0.62f;
        const float d = std::sqrt((du / 0.07f) * (du / 0.07f) + (dv / 0.16f) * (dv / 0.16f));
        t->SetPixel(x, y, d < 1.0f ? Color::FromBytes(20, 20, 30) : Color::White());
      }
    return t;
  }();
  return eye;
}

CarLook LookFor(std::string_view modelName) {
  if (CharacterManager* manager = CharacterManager::Instance())
    for (CharacterObject* c : manager->Characters())
      if (c && c->Name() + "Car" == modelName) return c->Look();
  // a car without a character (or before the collection loads): a colour of its own
  CarLook look;
  const std::size_t h = std::hash<std::string_view>{}(modelName);
  const Color colours[] = {Color::FromBytes(240, 90, 80),  Color::FromBytes(80, 150, 240),
                           Color::FromBytes(255, 200, 60), Color::FromBytes(150, 110, 230),
                           Color::FromBytes(90, 200, 150), Color::FromBytes(255, 140, 60)};
  look.bodyColor = colours[h % 6];
  look.body = static_cast<CarLook::BodyKind>((h / 7) % static_cast<std::size_t>(CarLook::BodyKind::Count));
  return look;
}

void Car(SceneObject& o, std::string_view name) {
  const CarLook look = LookFor(name);
  float length = 0.86f, width = 0.66f, bodyH = 0.3f, cabinL = 0.5f, cabinH = 0.24f, cabinZ = -0.08f;
  switch (look.body) {
    case CarLook::BodyKind::Van:
      bodyH = 0.42f;
      cabinL = 0.7f;
      cabinH = 0.22f;
      cabinZ = -0.04f;
      break;
    case CarLook::BodyKind::Coupe:
      bodyH = 0.24f;
      cabinL = 0.38f;
      cabinH = 0.2f;
      break;
    case CarLook::BodyKind::Pickup:
      cabinL = 0.34f;
      cabinZ = 0.14f;
      break;
    case CarLook::BodyKind::Bubble:
      length = 0.76f;
      bodyH = 0.36f;
      cabinL = 0.44f;
      cabinH = 0.26f;
      break;
    default: break;
  }
  const float wheelR = 0.12f, bodyY = wheelR + bodyH * 0.5f;
  SceneObject& pivot = SceneObject::Create("Pivot", &o);
  pivot.SetLayer(o.Layer());
  SceneObject& body = SceneObject::Create("Body", &pivot);
  body.SetLayer(o.Layer());
  body.GetTransform().SetLocalPosition({0, bodyY, 0});
  auto& skin = body.AddComponent<engine::SkinnedMeshRenderer>(
      MeshBuilder::RoundedBox({width, bodyH, length}, look.body == CarLook::BodyKind::Bubble ? 0.15f : 0.1f),
      Paint(look.bodyColor));
  skin.SetCastsShadow(true);
  const float cabinY = bodyH * 0.5f + cabinH * 0.5f - 0.02f;
  Part(body, "Cabin", MeshBuilder::RoundedBox({width * 0.86f, cabinH, cabinL}, 0.08f), Paint(look.roofColor),
       {0, cabinY, cabinZ});
  Part(body, "Windscreen", MeshBuilder::RoundedBox({width * 0.8f, cabinH * 0.7f, 0.04f}, 0.015f),
       Paint(WindowColor, 0.1f), {0, cabinY, cabinZ + cabinL * 0.5f + 0.005f});
  Part(body, "Bumper", MeshBuilder::RoundedBox({width * 1.02f, 0.08f, 0.08f}, 0.03f), Paint(look.trimColor),
       {0, -bodyH * 0.35f, length * 0.5f});
  Part(body, "Bumper", MeshBuilder::RoundedBox({width * 1.02f, 0.08f, 0.08f}, 0.03f), Paint(look.trimColor),
       {0, -bodyH * 0.35f, -length * 0.5f});
  if (look.body == CarLook::BodyKind::Taxi)
    Part(body, "Sign", MeshBuilder::RoundedBox({0.22f, 0.08f, 0.1f}, 0.03f),
         Paint(Color::FromBytes(255, 230, 90), 0.3f), {0, cabinY + cabinH * 0.5f + 0.04f, cabinZ});
  auto tyre = MeshBuilder::Cylinder(wheelR, 0.1f, 12);
  for (float x : {-width * 0.5f, width * 0.5f})
    for (float z : {-length * 0.3f, length * 0.3f})
      Part(pivot, "Wheel", tyre, Paint(DarkColor), {x, wheelR, z}, {0, 0, 90});
  // eyes on top of the bonnet, looking ahead: the camera behind and above sees them
  const float eyeY = bodyY + bodyH * 0.5f + 0.03f, eyeZ = cabinZ + cabinL * 0.5f + 0.1f;
  SceneObject* eyes[2] = {};
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -width * 0.22f : width * 0.22f;
    SceneObject::Create(side == 0 ? "eyeDriver_L" : "eyeDriver_R", &o).SetLayer(o.Layer());
    auto eye = std::make_shared<Material>(side == 0 ? "EyeLeft" : "EyeRight");
    eye->SetMainTexture(EyeTexture());
    eye->SetEmission(0.15f);
    eyes[side] =
        &Part(o, side == 0 ? "eye_bits_L" : "eye_bits_R", MeshBuilder::Sphere(0.13f, 8, 16), eye, {x, eyeY, eyeZ});
  }
  o.AddComponent<EyesOnPivot>().Set(pivot.GetTransform(), eyes[0]->GetTransform(), eyes[1]->GetTransform());
  // breathing, driving bounce, turn and jump reactions, blinks and glances
  o.AddComponent<engine::Animator>().SetController(engine::AnimatorControllers::Load(CarRigController));
  o.AddComponent<CharacterSpriteAnimation>();
  // Power-ups tint the whole model (frightened blue, see-through) by swapping the
  // materials of every part built above; the swapper records them when the copy wakes.
  o.AddComponent<MaterialSwapper>();
}

// ---------------------------------------------------------------------------------
// tunnels, the side strips and the start cell
// ---------------------------------------------------------------------------------

void TunnelMouth(SceneObject& o, bool left) {
  // a brick arch on the outer half of the edge cell, its dark opening facing the street
  const float sign = left ? -1.0f : 1.0f;
  auto brick = Paint(Color::FromBytes(190, 110, 80));
  Part(o, "Arch", MeshBuilder::RoundedBox({0.5f, 1.0f, 1.3f}, 0.08f), brick, {sign * 0.3f, 0.5f, 0}, {}, true);
  Part(o, "Opening", MeshBuilder::Box({0.05f, 0.6f, 0.8f}), Paint(Color::FromBytes(15, 15, 20)),
       {sign * 0.04f, 0.3f, 0});
  Part(o, "Hill", MeshBuilder::Sphere(0.9f, 6, 10), Paint(GrassColor), {sign * 1.0f, 0.1f, 0});
}

void SideStrip(SceneObject& o) {
  // the land beyond both edges of the street grid for 32 rows: grass, hills and trees
  constexpr float rows = 32.0f;
  for (float side : {-1.0f, 1.0f}) {
    const float cx = side < 0 ? -6.5f : 26.0f + 6.0f;
    Part(o, "Land", MeshBuilder::Box({11.0f, 0.12f, rows}), Paint(GrassColor), {cx, 0.0f, rows * 0.5f - 0.5f});
    for (int i = 0; i < 8; ++i) {
      const float z = 2.0f + 4.0f * i, x = side < 0 ? -1.6f - (i % 3) * 1.3f : 27.6f + (i % 3) * 1.3f;
      if (i % 2) Pine(o, {x, 0, z});
      else Tree(o, {x, 0, z}, 1.3f);
    }
  }
}

// The player's car among look-alike enemy cars: a glowing ring on the road under it,
// bright enough to find at a glance and flat, so it never hides a pellet. It stays while
// the car is see-through, so the player still knows where they are.
void PlayerGlow(SceneObject& car) {
  auto ring = std::make_shared<Material>("PlayerGlowRing", Color::FromBytes(255, 255, 255, 235));
  ring->SetShader(engine::MaterialShader::Unlit);
  ring->SetTransparent(true);
  auto halo = std::make_shared<Material>("PlayerGlowHalo", Color::FromBytes(90, 220, 255, 150));
  halo->SetShader(engine::MaterialShader::Unlit);
  halo->SetTransparent(true);
  SceneObject& glow = SceneObject::Create("PlayerGlow", &car);
  glow.SetLayer(car.Layer());
  Part(glow, "Halo", MeshBuilder::Ring(0.4f, 0.7f, 40), halo, {0, 0.012f, 0});
  Part(glow, "Ring", MeshBuilder::Ring(0.52f, 0.6f, 40), ring, {0, 0.016f, 0});
}

// The cloud wall: a bank of soft white puffs across the whole street and past it, which
// rolls on over a car it catches (seen from in front of the car).
void CloudWall(SceneObject& clouds) {
  auto white = Paint(Color::FromBytes(250, 250, 255), 0.35f);
  auto puff = MeshBuilder::Sphere(1.0f, 6, 12);
  SceneObject& billow = SceneObject::Create("Billow", &clouds);
  billow.SetLayer(clouds.Layer());
  clouds.AddComponent<CloudsCrashFraming>().billow = &billow;
  // the front row, then two deeper ones behind it, so seen from above the wall is a bank
  for (int i = 0; i < 72; ++i) {
    const int row = i / 24, k = i % 24;
    const float x = -8.0f + 1.8f * k + 0.9f * row, s = 1.4f + 0.5f * static_cast<float>((i * 7) % 3);
    SceneObject& p = Part(billow, "Puff", puff, white,
                          {x, 0.6f + 0.3f * static_cast<float>(k % 2) + 0.4f * row,
                           -0.8f - 0.4f * static_cast<float>(k % 3) - 2.2f * row});
    p.GetTransform().SetLocalScale({s, s * 0.8f, s});
    // a puff rolling over the car thins to mist, so the car is seen being swallowed
    p.AddComponent<SeeThroughOccluder>().coveringAlpha = 0.45f;
  }
}

// The run's light. Made after the garage's own light, which lights only the garage: the
// first light made wins, so the garage keeps its light in the menu and the street gets
// this one once the garage is switched off for a run.
void Sunlight(SceneObject& world) {
  SceneObject& sun = SceneObject::Create("Sun", &world);
  sun.GetTransform().SetRotation(engine::LookRotation(Vector3(-0.35f, -1.0f, 0.55f)));
  sun.AddComponent<engine::DirectionalLight>();
}

bool DressSceneObject(SceneObject& o, std::string_view kind) {
  if (kind == WorldLook::CloudWallLook) CloudWall(o);
  else if (kind == WorldLook::PlayerGlowLook) PlayerGlow(o);
  else if (kind == WorldLook::SunlightLook) Sunlight(o);
  else if (kind == WorldLook::GameCameraLook) {
    o.AddComponent<OccluderFader>();
    o.AddComponent<ChaseMarkers>();
  } else return false;
  return true;
}

// The floating points texts: each pops in over where it was earned, floats up and
// fades. The streak keeps the colours its spawner gives it; coins float up gold over the
// car, a jumped car's bonus in pink over it.
bool DressFloatingText(SceneObject& o, std::string_view kind) {
  auto* text = o.GetComponent<engine::TextMesh>();
  if (!text || !kind.starts_with("Effects.")) return false;
  auto& motion = o.AddComponent<FloatingTextMotion>();
  if (kind == "Effects.ScoreTrail") {
    motion.size = 1.25f;
  } else if (kind == "Effects.CoinText") {
    text->SetColor(Color::FromBytes(255, 208, 50));
    motion.startHeight = 0.9f;
    motion.size = 1.3f;
  } else if (kind == "Effects.SpringBonus") {
    text->SetColor(Color::FromBytes(255, 120, 190));
    motion.startHeight = 0.0f;  // spawned high over the jumped car already
    motion.size = 1.5f;
  } else {
    motion.size = 1.2f;
  }
  return true;
}

// Objects that draw themselves (particles, floating texts) or through a child that is
// dressed on its own (the garage's turntable cars) need no look.
bool NeedsNoLook(const SceneObject& o, std::string_view kind) {
  return o.GetComponent<engine::ParticleSystem>() || o.GetComponent<engine::TextMesh>() || kind.starts_with("Garage.");
}

// A look that is missing is said once per kind, not for every pooled copy.
void SayNoLook(std::string_view what, std::string_view kind) {
  static std::set<std::string, std::less<>> said;
  if (said.contains(kind)) return;
  said.emplace(kind);
  Brindlewick::BWLog::LogWarning("No look for " + std::string(what) + std::string(kind) + " yet; it stays invisible");
}

}  // namespace

void WorldLook::Install() { WorldVisuals::hook = &WorldLook::Dress; }

void WorldLook::Dress(SceneObject& object, std::string_view kind) {
  if (object.GetComponent<RoadPiece>()) {
    if (!DressGroundPiece(object, kind)) SayNoLook("the road piece ", kind);
    return;
  }
  if (DressFloatingText(object, kind)) return;
  if (NeedsNoLook(object, kind)) return;
  if (kind.starts_with("Attachment.")) {
    if (!DressAttachment(object, kind)) SayNoLook("the decoration ", kind);
    return;
  }
  if (kind.starts_with("Effects.")) {
    if (!DressEffect(object, kind)) SayNoLook("the effect ", kind);
    return;
  }
  if (kind.starts_with("Scene.")) {
    if (!DressSceneObject(object, kind)) SayNoLook("the scene object ", kind);
    return;
  }
  const WorldPiece* piece = object.GetComponent<WorldPiece>();
  if (!piece) {
    SayNoLook("", kind);
    return;
  }
  bool dressed = true;
  switch (piece->kind) {
    case WorldPiece::Kind::Pickup: dressed = DressPickup(object, piece->pickupType); break;
    case WorldPiece::Kind::Prop:
      dressed = DressProp(object, kind);
      if (dressed && IsTall(kind)) object.AddComponent<SeeThroughOccluder>();
      break;
    case WorldPiece::Kind::Tunnel:
      TunnelMouth(object, kind.find("Left") != std::string_view::npos);
      object.AddComponent<SeeThroughOccluder>();
      break;
    case WorldPiece::Kind::SideStrip: SideStrip(object); break;
    case WorldPiece::Kind::StartCell:
      Part(object, "StartLine", MeshBuilder::Box({0.9f, 0.02f, 0.15f}), Paint(Color::White(), 0.2f), {0, 0.01f, 0.3f});
      break;
    case WorldPiece::Kind::CarModel: Car(object, kind); break;
    case WorldPiece::Kind::EnemyCar:
      // an enemy car wears a car model and its effects are dressed on their own; the
      // car itself carries its kind's mark for the colour-blind look
      KindMark(object, piece->enemyType);
      break;
  }
  if (!dressed) SayNoLook("", kind);
}
