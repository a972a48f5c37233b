#include "scenes/WorldLook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/ObjectPool.h"
#include "play/powerups/PowerupHolder.h"
#include "play/visuals/MaterialSwapper.h"
#include "tests/play/VehicleTrack.h"
#include "tests/support/MainSceneRun.h"
#include "tests/support/TestSupport.h"
#include "foundation/ObjectPool.h"
#include "play/powerups/PowerupHolder.h"
#include "play/visuals/MaterialSwapper.h"
#include "world/WorldPiece.h"
#include "world/spawn/EnemyKinds.h"
#include "world/spawn/PickupKinds.h"
#include "world/WorldTemplates.h"
#include "world/layout/RoadPiece.h"

namespace {

// Every name matching `pattern` (first group) in the JSON files of an asset folder.
std::set<std::string> NamesIn(const std::string& folder, const std::string& pattern) {
  std::set<std::string> names;
  const std::regex re(pattern);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::AssetsDir() + "/" + folder)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), re), end; it != end; ++it) names.insert((*it)[1]);
  }
  return names;
}

std::size_t RenderersUnder(const engine::SceneObject& o) {
  std::vector<engine::MeshRenderer*> found;
  o.GetComponentsInChildren(found, true);
  return found.size();
}

// Content added to the data without a look would be invisible in the game: every road
// piece the cell masks name and every prop the prop masks name must get meshes.
TEST(WorldLook, EveryPieceAndPropInTheDataHasALook) {
  engine::Engine engine;
  testsupport::LogCapture log;
  std::set<std::string> pieces = NamesIn("CellMasks", "\"((?:Grass|Pavement)\\.[A-Za-z]+|Road|InvalidRoad)\"");
  const std::set<std::string> props = NamesIn("PropMasks", "\"prop\"\\s*:\\s*\"([A-Za-z]+)\"");
  ASSERT_GT(pieces.size(), 20u);
  ASSERT_GT(props.size(), 10u);
  for (const std::string& name : pieces) {
    auto& o = engine::SceneObject::Create(name);
    o.AddComponent<RoadPiece>().kind = name;
    WorldLook::Dress(o, name);
    EXPECT_GT(RenderersUnder(o), 0u) << name;
  }
  for (const std::string& name : props) {
    auto& o = engine::SceneObject::Create(name);
    o.AddComponent<WorldPiece>().kind = WorldPiece::Kind::Prop;
    WorldLook::Dress(o, name);
    EXPECT_GT(RenderersUnder(o), 0u) << name;
  }
  // Pickups are dressed by their kind, whatever their template is called.
  for (const PickupKindRow& row : kPickupKinds) {
    if (row.templateName.empty()) continue;
    auto& o = engine::SceneObject::Create("Pickup");
    WorldPiece& piece = o.AddComponent<WorldPiece>();
    piece.kind = WorldPiece::Kind::Pickup;
    piece.pickupType = row.type;
    WorldLook::Dress(o, "Pickup");
    EXPECT_GT(RenderersUnder(o), 0u) << row.name;
  }
  // The effects enemy kinds show over their cars.
  for (const EnemyKindRow& row : kEnemyKinds) {
    if (row.effectLook.empty()) continue;
    auto& o = engine::SceneObject::Create("Effect");
    WorldLook::Dress(o, row.effectLook);
    EXPECT_GT(RenderersUnder(o), 0u) << row.effectLook;
  }
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_FALSE(log.Contains("No look"));
}

// The power-ups' decorations are registered by the power-up objects themselves: each
// one must come out of the visual hook with something to see, or a running power-up
// shows nothing above the cars.
TEST(WorldLook, EveryPowerupDecorationHasALook) {
  engine::Engine engine;
  testsupport::LogCapture log;
  WorldLook::Install();
  PowerupHolder::Build(engine::SceneObject::Create("Powerups"));
  WorldVisuals::hook = nullptr;
  int decorations = 0;
  engine::SceneObject& templates = WorldTemplates::Holder();
  for (std::size_t i = 0; i < templates.ChildCount(); ++i) {
    const engine::SceneObject& t = templates.Child(i);
    if (!t.Name().starts_with("Attachment.")) continue;
    ++decorations;
    EXPECT_GT(RenderersUnder(t), 0u) << t.Name();
  }
  EXPECT_GE(decorations, 7);
  EXPECT_FALSE(log.Contains("No look"));
}

// A kind the look does not know stays invisible: it says so, once for the kind, not
// once for every pooled copy.
TEST(WorldLook, AKindWithoutALookIsSaidOnce) {
  engine::Engine engine;
  testsupport::LogCapture log;
  for (int copy = 0; copy < 3; ++copy) {
    auto& prop = engine::SceneObject::Create("Prop");
    prop.AddComponent<WorldPiece>().kind = WorldPiece::Kind::Prop;
    WorldLook::Dress(prop, "NoSuchProp");
    WorldLook::Dress(engine::SceneObject::Create("Effect"), "Effects.NoSuchEffect");
    WorldLook::Dress(engine::SceneObject::Create("Plain"), "NoSuchThing");
  }
  // particles and floating texts draw themselves
  auto& sparkle = engine::SceneObject::Create("Sparkle");
  sparkle.AddComponent<engine::ParticleSystem>(engine::ParticleSettings{});
  WorldLook::Dress(sparkle, "Effects.PelletSparkle");
  EXPECT_FALSE(log.Contains("PelletSparkle"));
  EXPECT_EQ(log.Count("No look for NoSuchProp"), 1);
  EXPECT_EQ(log.Count("No look for the effect Effects.NoSuchEffect"), 1);
  EXPECT_EQ(log.Count("No look for NoSuchThing"), 1);
}

// The shipped scene dresses its own objects as it builds them, once: the cloud wall,
// the ring under the player's car and the run's light (after the garage's, which wins
// in the menu), and the scene keeps the one run camera it builds.
TEST(WorldLook, TheMainSceneIsDressedOnceAsItIsBuilt) {
  WorldLook::Install();
  {
    testsupport::MainSceneRun run;
    auto count = [](const engine::SceneObject* parent, std::string_view name) {
      int n = 0;
      for (std::size_t i = 0; parent && i < parent->ChildCount(); ++i) n += parent->Child(i).Name() == name;
      return n;
    };
    engine::Engine& engine = run.Engine();
    const engine::SceneObject* wall = engine.FindObject("Clouds");
    const engine::SceneObject* car = engine.FindObject("PlayerCar");
    ASSERT_TRUE(wall && car);
    const engine::SceneObject* clouds = wall->FindChild("Billow");  // the puffs roll on over a caught car
    ASSERT_NE(clouds, nullptr);
    const int puffs = count(clouds, "Puff");
    EXPECT_GT(puffs, 0);
    EXPECT_EQ(count(car, "PlayerGlow"), 1);
    run.Step(30);
    EXPECT_EQ(count(clouds, "Puff"), puffs);
    EXPECT_EQ(count(car, "PlayerGlow"), 1);
    const engine::SceneObject* sun = engine.FindObject("Sun");
    const engine::SceneObject* garageLight = engine.FindObject("GarageLight");
    ASSERT_TRUE(sun && garageLight);
    EXPECT_GT(sun->GetComponent<engine::DirectionalLight>()->Serial(),
              garageLight->GetComponent<engine::DirectionalLight>()->Serial());
    int runCameras = 0;
    for (const engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>())
      runCameras += camera->GetSceneObject().Name() == "GameCamera";
    EXPECT_EQ(runCameras, 1);
  }
  WorldVisuals::hook = nullptr;
}

// The car visuals find their parts by name: the body's skinned renderer (the flash
// material), and the two eye renderers with their joints.
TEST(WorldLook, CarModelsHaveTheRigPartsTheCarVisualsLookFor) {
  engine::Engine engine;
  auto& car = engine::SceneObject::Create("PipCar");
  car.AddComponent<WorldPiece>().kind = WorldPiece::Kind::CarModel;
  WorldLook::Dress(car, "PipCar");
  EXPECT_NE(car.GetComponentInChildren<engine::SkinnedMeshRenderer>(), nullptr);
  for (const char* name : {"eye_bits_L", "eye_bits_R", "eyeDriver_L", "eyeDriver_R"})
    EXPECT_NE(car.FindChild(name), nullptr) << name;
  // each eye has its own material (a texture offset moves one car's pupils only)
  auto* left = car.FindChild("eye_bits_L")->GetComponent<engine::MeshRenderer>();
  auto* right = car.FindChild("eye_bits_R")->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(left && right);
  EXPECT_NE(left->SharedMaterial(), right->SharedMaterial());
  EXPECT_TRUE(left->SharedMaterial()->MainTexture());
  // Power-ups tint a car through its swapper: it must know every slot of every part,
  // or a frightened or see-through car keeps some of its own paint.
  auto* swapper = car.GetComponent<MaterialSwapper>();
  ASSERT_NE(swapper, nullptr);
  std::size_t slots = 0;
  std::vector<engine::MeshRenderer*> renderers;
  car.GetComponentsInChildren(renderers, true);
  for (const engine::MeshRenderer* r : renderers) slots += r->SharedMaterials().size();
  EXPECT_EQ(swapper->Info().size(), slots);
  auto glass = std::make_shared<engine::Material>("Glass");
  swapper->ReplaceAll(glass);
  for (const engine::MeshRenderer* r : renderers)
    for (const auto& m : r->SharedMaterials()) EXPECT_EQ(m, glass) << r->GetSceneObject().Name();
}

// One road template serves every road cell: a copy learns at each spawn which way its
// road runs. Dashes run along a straight stretch and nowhere else, and a copy that comes
// back from the pool at another cell forgets where it was before.
TEST(WorldLook, LaneDashesRunAlongStraightRoadsOnly) {
  vehicletest::VehicleTrack track({vehicletest::Row("..#..."),    // row 4: dead end
                                   vehicletest::Row("..#..."),    // row 3: straight up
                                   vehicletest::Row(".####."),    // row 2: across, junction, across, dead end
                                   vehicletest::Row("..#..."),    // row 1: straight up
                                   vehicletest::Row("..##..")});  // row 0: corner
  engine::SceneObject& roadTemplate = engine::SceneObject::CreateTemplate("Road", [](engine::SceneObject& o) {
    o.AddComponent<Poolable>();
    o.AddComponent<RoadPiece>().kind = "Road";
    WorldLook::Dress(o, "Road");
  });
  Poolable* templ = roadTemplate.GetComponent<Poolable>();
  enum Along { None, Up, Across };
  const struct {
    ::Point at;
    Along along;
  } cases[] = {{{2, 3}, Up},   {{2, 2}, None}, {{1, 2}, None}, {{2, 1}, Up},   {{3, 2}, Across},
               {{2, 0}, None}, {{2, 4}, None}, {{4, 2}, None}, {{7, 2}, None}, {{2, 1}, Up}};
  Poolable* previous = nullptr;
  for (const auto& c : cases) {
    if (previous) ObjectPool::Despawn(previous);
    Poolable* road = ObjectPool::Spawn(templ, static_cast<engine::Vector3>(c.at), track.root);
    ASSERT_NE(road, nullptr);
    if (previous) {
      EXPECT_EQ(road, previous) << "the pool hands the same copy back";
    }
    previous = road;
    std::vector<engine::MeshRenderer*> all, dashes;
    road->GetSceneObject().GetComponentsInChildren(all, true);
    for (engine::MeshRenderer* r : all)
      if (r->GetSceneObject().Name() == "LaneDash") dashes.push_back(r);
    ASSERT_EQ(dashes.size(), 2u);
    for (engine::MeshRenderer* dash : dashes) {
      EXPECT_EQ(dash->Visible(), c.along != None) << c.at.x << "," << c.at.z;
      if (c.along == None) continue;
      const engine::Vector3 length = dash->GetTransform().Rotation() * engine::Vector3(0, 0, 1);
      EXPECT_NEAR(std::fabs(length.z), c.along == Up ? 1.0f : 0.0f, 1e-4f) << c.at.x << "," << c.at.z;
    }
  }
}

}  // namespace

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Window.h"
#include "tests/scenes/PictureChecks.h"

namespace {

// An oncoming car (seen from ahead and above, as the player sees enemies) shows both
// eyes on its bonnet: white eyeballs with dark pupils.
TEST(WorldLook, OncomingCarShowsItsEyes) {
  picturechecks::OffscreenGl gl;
  if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
  engine::Window& window = gl.window;
  auto& renderer = gl.renderer;
  std::string error;
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    auto& car = engine::SceneObject::Create("TangoCar");
    car.AddComponent<WorldPiece>().kind = WorldPiece::Kind::CarModel;
    WorldLook::Dress(car, "TangoCar");
    auto& road = engine::SceneObject::Create("Road");
    road.AddComponent<RoadPiece>().kind = "Road";
    WorldLook::Dress(road, "Road");
    road.GetTransform().SetLocalScale({6, 1, 6});
    auto& camObj = engine::SceneObject::Create("Camera");
    camObj.GetTransform().SetPosition({0, 2.2f, 2.0f});
    camObj.GetTransform().SetRotation(engine::LookRotation(engine::Vector3(0, -1.9f, -2.0f)));
    camObj.AddComponent<engine::Camera>().SetFieldOfView(40.0f);
    engine.AddSystem(engine::FramePhase::Render, 0, [&] { renderer->RenderFrame(window.DrawableSize()); });
    engine.StepFrames(1);
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(renderer->ReadPixels(w, h, px));
    if (const char* keep = std::getenv("ZP_KEEP_PICTURE")) engine::Screenshot::WritePng(keep, w, h, px, error);
    const picturechecks::Picture picture(w, h, px);
    const int white = picture.CountIn(0.25f, 0.25f, 0.75f, 0.75f,
                                      [](const std::uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; });
    const int dark = picture.CountIn(0.25f, 0.25f, 0.75f, 0.75f,
                                     [](const std::uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 70; });
    EXPECT_GT(white, 200);  // eyeballs
    EXPECT_GT(dark, 30);    // pupils
  }
  renderer.reset();
}

// A sleeping car shows its "z" letters above it, seen from the run camera's angle.
TEST(WorldLook, ASleeperShowsItsZzzToTheRunCamera) {
  picturechecks::OffscreenGl gl;
  if (!gl.skipReason.empty()) GTEST_SKIP() << gl.skipReason;
  engine::Window& window = gl.window;
  auto& renderer = gl.renderer;
  std::string error;
  {
    engine::Engine engine;
    engine.Time().fixedStep = true;
    auto& car = engine::SceneObject::Create("BiscuitCar");
    car.AddComponent<WorldPiece>().kind = WorldPiece::Kind::CarModel;
    WorldLook::Dress(car, "BiscuitCar");
    auto& effect = engine::SceneObject::Create("SleepEffect", &car);
    effect.GetTransform().SetLocalPosition({0, 1.5f, 0});
    WorldLook::Dress(effect, FindEnemyKind(EnemyType::SleepEnemy)->effectLook);
    auto& road = engine::SceneObject::Create("Road");
    road.AddComponent<RoadPiece>().kind = "Road";
    WorldLook::Dress(road, "Road");
    road.GetTransform().SetLocalScale({8, 1, 8});
    // behind and above, as the run's follow camera, but closer in
    auto& camObj = engine::SceneObject::Create("Camera");
    camObj.GetTransform().SetPosition({0, 6.5f, -3.5f});
    camObj.GetTransform().SetRotation(engine::LookRotation(engine::Vector3(0, -5.5f, 3.5f)));
    camObj.AddComponent<engine::Camera>().SetFieldOfView(40.0f);
    engine.AddSystem(engine::FramePhase::Render, 0, [&] { renderer->RenderFrame(window.DrawableSize()); });
    engine.StepFrames(40);  // the letters on their way up
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(renderer->ReadPixels(w, h, px));
    if (const char* keep = std::getenv("ZP_KEEP_PICTURE")) engine::Screenshot::WritePng(keep, w, h, px, error);
    const picturechecks::Picture picture(w, h, px);
    // glowing, nearly white letters over the dark road, between the sky and the car
    const int letters = picture.CountIn(0.0f, 0.1f, 1.0f, 0.42f,
                                        [](const std::uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 240; });
    EXPECT_GT(letters, 300);
  }
  renderer.reset();
}

}  // namespace
