#include "app/WorldLook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestSupport.h"
#include "world/WorldPiece.h"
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
  for (const char* name : {"Pellet", "BigPellet", "Coin", "BigCoin", "PowerPellet.Default"}) {
    auto& o = engine::SceneObject::Create(name);
    o.AddComponent<WorldPiece>().kind = WorldPiece::Kind::Pickup;
    WorldLook::Dress(o, name);
    EXPECT_GT(RenderersUnder(o), 0u) << name;
  }
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_FALSE(log.Contains("No look"));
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
}

}  // namespace
