#pragma once
// A fresh profile in a temporary data directory with the three progression managers on
// one scene object, and a way to start them again on the same saved data.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "foundation/BWPlayerPrefs.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "progression/GachaManager.h"
#include "progression/PlayerManager.h"
#include "tests/support/TestSupport.h"

class ProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Brindlewick::BWPlayerPrefs::Shutdown();
    ASSERT_TRUE(engine::Application::UseDataDirectory(dir.Path()));
    CharacterManager::UseCharacterFolder("");
    engine::Random::InitState(12345);
  }
  void TearDown() override {
    world.reset();
    Brindlewick::BWPlayerPrefs::Shutdown();
    CharacterManager::UseCharacterFolder("");
  }

  /// A new engine with the managers, started (the gacha has registered its criteria).
  void StartManagers() {
    world.reset();
    world = std::make_unique<engine::Engine>();
    world->Time().fixedStep = true;
    engine::SceneObject& object = engine::SceneObject::Create("Managers");
    player = &object.AddComponent<PlayerManager>();
    characters = &object.AddComponent<CharacterManager>();
    gacha = &object.AddComponent<GachaManager>();
    world->StepFrames(1);
  }
  /// Stops everything and starts the managers again on the same data directory.
  void Relaunch() {
    world.reset();
    Brindlewick::BWPlayerPrefs::Shutdown();
    StartManagers();
  }

  CharacterObject& Character(const std::string& assetName) {
    for (CharacterObject* c : characters->Characters())
      if (c->Name() == assetName) return *c;
    ADD_FAILURE() << "no character " << assetName;
    return *characters->Characters().front();
  }

  testsupport::TempDir dir;
  std::unique_ptr<engine::Engine> world;
  PlayerManager* player = nullptr;
  CharacterManager* characters = nullptr;
  GachaManager* gacha = nullptr;
};

/// The text of a valid character asset, for fixture folders.
inline std::string CharacterJson(int id, int pieces, const std::string& active, const std::string& passive,
                                 const std::string& extra = "") {
  return "{\"id\": " + std::to_string(id) + ", \"characterName\": \"Car" + std::to_string(id) +
         "\", \"piecesRequired\": " + std::to_string(pieces) + ", \"activeBoost\": \"" + active +
         "\", \"passiveBoost\": \"" + passive +
         "\", \"look\": {\"body\": \"Van\", \"bodyColor\": \"#112233\", \"roofColor\": \"#FFFFFF\", "
         "\"trimColor\": \"#000000\", \"eyes\": \"Round\"}" +
         (extra.empty() ? "" : ", " + extra) + "}";
}
