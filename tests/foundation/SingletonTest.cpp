// Singleton registration, duplicate removal, persistence across scene changes, and the
// lazily made routine helper.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "foundation/RoutineHelper.h"
#include "foundation/Singleton.h"

using engine::SceneObject;

namespace {

struct Counts {
  int initialized = 0;
  int deinitialized = 0;
  bool instanceValidInInitialize = false;
};

struct Manager : Singleton<Manager> {
  // Static, so the tallies can still be read once the component is destroyed, as the last check on
  // deinitialized does.
  static inline Counts counts;
  void Initialize() override {
    ++counts.initialized;
    // Records whether registration comes before Initialize, so that code called from there can
    // already rely on Instance().
    counts.instanceValidInInitialize = Instance() == this;
  }
  void Deinitialize() override { ++counts.deinitialized; }
};

struct Keeper : PersistentSingleton<Keeper> {};

class SingletonTest : public ::testing::Test {
 protected:
  // The static counts outlive each test and would add up without this reset. The fixed step makes
  // a number of frames stand for a known stretch of time.
  SingletonTest() {
    engine.Time().fixedStep = true;
    Manager::counts = {};
  }
  engine::Engine engine;
};

TEST_F(SingletonTest, FirstInstanceRegistersAndDuplicatesRemoveThemselves) {
  EXPECT_EQ(Manager::Instance(), nullptr);
  Manager& first = SceneObject::Create("first").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &first);
  EXPECT_TRUE(Manager::counts.instanceValidInInitialize);

  SceneObject& secondObject = SceneObject::Create("second");
  secondObject.AddComponent<Manager>();
  engine.StepFrames(1);
  EXPECT_EQ(Manager::Instance(), &first);
  EXPECT_EQ(secondObject.GetComponent<Manager>(), nullptr);  // only the component went
  EXPECT_EQ(engine.FindObject("second"), &secondObject);
  EXPECT_EQ(Manager::counts.initialized, 1);
  // The duplicate never ran Initialize, so its removal must not run Deinitialize either. The count
  // reaches 1 only when the registered instance goes.
  EXPECT_EQ(Manager::counts.deinitialized, 0);

  SceneObject::Destroy(first.GetSceneObject());
  engine.StepFrames(1);
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::counts.deinitialized, 1);
}

// Adding the component to an inactive object does not register it; Instance() stays null until
// SetActive(true), and no frame has to be stepped after that.
TEST_F(SingletonTest, InactiveObjectRegistersWhenItFirstActivates) {
  SceneObject& object = SceneObject::Create("later");
  object.SetActive(false);
  Manager& manager = object.AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), nullptr);
  object.SetActive(true);
  EXPECT_EQ(Manager::Instance(), &manager);
}

TEST_F(SingletonTest, PersistentSingletonKeepsOnlyTheFirstHierarchyAcrossScenes) {
  engine::Scenes::Register("Level", [](engine::Scene&) {
    SceneObject& root = SceneObject::Create("root");
    // The Keeper sits on a child on purpose: the check on Root() then shows that the whole
    // hierarchy became persistent, not just the object carrying the component.
    SceneObject::Create("keeper", &root).AddComponent<Keeper>();
  });
  ASSERT_TRUE(engine::Scenes::Load("Level"));
  Keeper* first = Keeper::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->GetSceneObject().Root().GetScene()->IsPersistent());

  ASSERT_TRUE(engine::Scenes::Load("Level"));  // a second copy comes with the scene
  engine.StepFrames(1);
  EXPECT_EQ(Keeper::Instance(), first);
  std::vector<Keeper*> all;
  engine.FindAll(all);
  EXPECT_EQ(all.size(), 1u);
  // Searched among the active scene's roots, because the first "root" lives on in the persistent
  // scene under the same name.
  SceneObject* secondRoot = nullptr;
  for (std::size_t i = 0; i < engine.ActiveScene().RootCount(); ++i)
    if (engine.ActiveScene().Root(i).Name() == "root") secondRoot = &engine.ActiveScene().Root(i);
  ASSERT_NE(secondRoot, nullptr);  // the duplicate's hierarchy stays in the new scene
  EXPECT_FALSE(secondRoot->GetScene()->IsPersistent());
}

TEST_F(SingletonTest, RoutineHelperIsMadeOnFirstUseAndAgainAfterItsDestruction) {
  RoutineHelper& helper = RoutineHelper::Instance();
  EXPECT_EQ(&RoutineHelper::Instance(), &helper);
  EXPECT_EQ(helper.GetSceneObject().Name(), "RoutineHelper");
  EXPECT_TRUE(helper.GetSceneObject().GetScene()->IsPersistent());
  // The reference helper must not be used once this object is destroyed; the next Instance() call
  // supplies a working helper.
  SceneObject::Destroy(helper.GetSceneObject());
  engine.StepFrames(1);
  RoutineHelper& again = RoutineHelper::Instance();
  EXPECT_TRUE(again.IsActiveAndEnabled());
}

TEST_F(SingletonTest, WaitForRealSecondsCompletesWhileGameTimeIsPaused) {
  engine.Time().timeScale = 0.0f;
  bool done = false;
  // The flag is passed as a parameter because a coroutine keeps its parameters in its own frame,
  // while a capture would stay in the lambda object and depend on that object's lifetime.
  auto routine = [](bool& done) -> engine::Routine {
    co_await RoutineHelper::WaitForRealSeconds(1.0f);
    done = true;
  };
  RoutineHelper::StartRoutine(routine(done));
  // Sixty fixed steps make one real second: after 59 the wait is still open, and the 60th ends it,
  // although a time scale of 0 keeps game time still.
  engine.StepFrames(59);
  EXPECT_FALSE(done);
  engine.StepFrames(1);
  EXPECT_TRUE(done);
}

}  // namespace
