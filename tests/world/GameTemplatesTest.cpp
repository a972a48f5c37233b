/*
 * Checks the registry of world templates and the hook that dresses what is built from them.
 * Registering runs a builder once to make an inactive template, and spawning from it runs the
 * builder again for the copy; both pass through the hook. The registry's content lasts only as
 * long as its engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "foundation/ObjectPool.h"
#include "foundation/Poolable.h"
#include "tests/support/TestSupport.h"
#include "foundation/ObjectPool.h"
#include "world/WorldTemplates.h"

namespace {

// Kept at file level because RecordDressing is a free function with no state of its own.
std::vector<std::string> g_dressed;
void RecordDressing(engine::SceneObject& object, std::string_view kind) {
  g_dressed.push_back(std::string(kind) + ":" + object.Name());
}

struct VisualHookGuard {
  VisualHookGuard() {
    g_dressed.clear();
    WorldVisuals::hook = &RecordDressing;
  }
  // Unhooks even when a failed ASSERT leaves the test early, so later tests are not recorded.
  ~VisualHookGuard() { WorldVisuals::hook = nullptr; }
};

}  // namespace

TEST(GameTemplatesTest, ANameRegistersOnceAndEveryCopyIsDressedByTheVisualHook) {
  engine::Engine engine;
  VisualHookGuard hook;
  int built = 0;
  Poolable* pellet = WorldTemplates::Register("Pellet", [&](engine::SceneObject& object) {
    ++built;
    object.AddComponent<Poolable>();
  });
  ASSERT_NE(pellet, nullptr);
  EXPECT_EQ(pellet->Template(), nullptr);  // a template, not a copy
  EXPECT_FALSE(pellet->GetSceneObject().ActiveInHierarchy());
  EXPECT_EQ(WorldTemplates::Find("Pellet"), pellet);
  EXPECT_EQ(WorldTemplates::Find("Coin"), nullptr);
  // A second registration under the same name keeps the first template.
  EXPECT_EQ(WorldTemplates::Register("Pellet", [](engine::SceneObject& o) { o.AddComponent<Poolable>(); }), pellet);

  engine::SceneObject& root = engine::SceneObject::Create("Root");
  Poolable* copy = ObjectPool::Spawn(pellet, engine::Vector3(3.0f, 0.0f, 4.0f), &root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Template(), pellet);
  // One build for the template and one for the copy; the refused second registration used a
  // different builder and does not count here.
  EXPECT_EQ(built, 2);
  ASSERT_EQ(g_dressed.size(), 2u);
  EXPECT_EQ(g_dressed[0], "Pellet:Pellet");
  // rfind at position 0 is a prefix test: the kind must be Pellet, whatever the copy's object is
  // called.
  EXPECT_EQ(g_dressed[1].rfind("Pellet:", 0), 0u);  // the copy is dressed as a pellet too
}

TEST(GameTemplatesTest, ABuilderWithoutPoolableIsRefusedAndEachEngineStartsEmpty) {
  {
    engine::Engine engine;
    testsupport::LogCapture log;
    EXPECT_EQ(WorldTemplates::Register("Rock", [](engine::SceneObject&) {}), nullptr);
    EXPECT_TRUE(log.Contains("World template Rock has no Poolable"));
    EXPECT_EQ(WorldTemplates::Find("Rock"), nullptr);
    WorldTemplates::Register("Tree", [](engine::SceneObject& o) { o.AddComponent<Poolable>(); });
    // Only Tree counts, as the refused Rock left no entry.
    EXPECT_EQ(WorldTemplates::Count(), 1u);
  }
  // The inner block has already destroyed the first engine, so the two never exist together.
  engine::Engine fresh;
  EXPECT_EQ(WorldTemplates::Find("Tree"), nullptr);
  EXPECT_EQ(WorldTemplates::Count(), 0u);
}
