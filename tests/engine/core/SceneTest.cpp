// Scenes, persistent objects, hierarchy and the frame clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Report.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using engine::Engine;
using engine::SceneObject;
using engine::Scenes;
using engine::Vector3;

namespace {

// The count lives in the test's own variable, reached through a pointer, so it can still be read
// after the component and its object are gone.
struct Counter : engine::Component {
  int* destroyed;
  explicit Counter(int* d) : destroyed(d) {}
  void OnDestroy() override { ++*destroyed; }
};

// The load is spread over two steps: the first tears down the old objects and the second builds
// the new scene. The test checks the state after each step, so moving work from one frame to the
// other fails it even if the end result is the same.
TEST(SceneTest, AsyncLoadReplacesScenesOverTwoFramesAndKeepsPersistentObjects) {
  Engine engine;
  engine.Time().fixedStep = true;
  int destroyed = 0;
  int built = 0;
  Scenes::Register("Main", [&](engine::Scene& scene) {
    ++built;
    EXPECT_EQ(scene.Name(), "Main");
    SceneObject::Create("fromMain");
  });
  SceneObject& old = SceneObject::Create("old");
  old.AddComponent<Counter>(&destroyed);
  SceneObject& keeper = SceneObject::Create("keeper");
  SceneObject& keeperChild = SceneObject::Create("keeperChild", &keeper);
  keeperChild.AddComponent<Counter>(&destroyed);
  // The call names the child, yet its parent must stay too. Both Counters share one total, so the
  // value 1 after the first step means that "old" was destroyed and "keeperChild" was not.
  SceneObject::DontDestroyOnLoad(keeperChild);  // the whole hierarchy survives

  auto load = Scenes::LoadAsync("Main");
  EXPECT_FALSE(load->IsDone());
  bool completed = false;
  // Registered before any frame has run, so the callback has to be held until the load finishes in
  // the second step.
  load->OnCompleted([&] { completed = true; });
  engine.StepFrames(1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(built, 0);
  EXPECT_FLOAT_EQ(load->Progress(), 0.5f);
  engine.StepFrames(1);
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(built, 1);
  EXPECT_NE(engine.FindObject("fromMain"), nullptr);
  EXPECT_NE(engine.FindObject("keeperChild"), nullptr);
  EXPECT_EQ(engine.FindObject("old"), nullptr);
  EXPECT_EQ(Scenes::Active().Name(), "Main");
}

// Three frames are one more than a successful load takes, so a load that was merely slow would
// show up as done here. The direct Load reports the same mistake through its return value.
TEST(SceneTest, UnknownSceneIsAnErrorAndNeverCompletes) {
  Engine engine;
  auto load = Scenes::LoadAsync("Nowhere");
  engine.StepFrames(3);
  EXPECT_FALSE(load->IsDone());
  EXPECT_FALSE(Scenes::Load("Nowhere"));
}

TEST(SceneTest, WorldTransformFollowsParentsAndReparentingKeepsWorldPosition) {
  Engine engine;
  SceneObject& parent = SceneObject::Create("parent");
  SceneObject& child = SceneObject::Create("child", &parent);
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalRotation(engine::EulerDegrees(0, 90, 0));
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // The parent's quarter turn about y carries the child's local (0, 0, 1) to (1, 0, 0), and adding
  // the parent's (10, 0, 0) gives x = 11 and z = 0.
  const Vector3 p = child.GetTransform().Position();
  EXPECT_NEAR(p.x, 11.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  // Position() above has already computed the child's world matrix. Only the parent moves now, so
  // the change must reach the child for it to read 20 + 1 = 21.
  parent.GetTransform().SetLocalPosition({20, 0, 0});  // cached world matrix must refresh
  EXPECT_NEAR(child.GetTransform().Position().x, 21.0f, 1e-5f);

  SceneObject& other = SceneObject::Create("other");
  other.GetTransform().SetLocalPosition({0, 5, 0});
  // With true the world position is kept and the local one is recomputed: world y 0 under a parent
  // at y 5 gives local y -5.
  child.SetParent(&other, true);
  EXPECT_NEAR(child.GetTransform().Position().x, 21.0f, 1e-4f);
  EXPECT_NEAR(child.GetTransform().LocalPosition().y, -5.0f, 1e-4f);
  // With false the local position is kept instead, so y stays -5 and the object's world position
  // may jump.
  child.SetParent(&parent, false);
  EXPECT_NEAR(child.GetTransform().LocalPosition().y, -5.0f, 1e-4f);
}

TEST(SceneTest, EulerAnglesRoundTrip) {
  // Angles are compared one by one, so an equivalent rotation is not enough: 270 must not come
  // back as -90, nor a 180 turn about y as half turns about x and z.
  const Vector3 cases[] = {{0, 0, 0}, {0, 90, 0}, {0, 270, 0}, {30, 45, 10}, {0, 180, 0}};
  for (const Vector3& e : cases) {
    const Vector3 back = engine::ToEulerDegrees(engine::EulerDegrees(e.x, e.y, e.z));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-2f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(TimeTest, FixedStepClampAndScale) {
  Engine engine;
  engine.Time().fixedStep = true;
  engine.Step(5.0f);  // ignored under the fixed step
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 1.0f / 60.0f);
  // A scale of zero stops scaled time only. The unscaled delta stays at 1/60 s and the frame still
  // counts, which makes two frames so far.
  engine::Time::SetTimeScale(0.0f);
  engine.Step(0.0f);
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 1.0f / 60.0f);
  EXPECT_EQ(engine::Time::FrameCount(), 2);

  engine.Time().fixedStep = false;
  engine::Time::SetTimeScale(1.0f);
  engine.Step(2.0f);  // a hitch longer than the clamp
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), engine::Time::MaximumDeltaTime());
  // Real time is neither scaled nor clamped: two fixed frames give 2/60 s and the hitch adds its
  // full 2 s, although DeltaTime was cut to the maximum.
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 2.0 + 2.0 / 60.0, 1e-6);
}

TEST(RandomTest, RangesAndDeterminism) {
  engine::Random::InitState(42);
  bool sawMin = false;
  for (int i = 0; i < 10000; ++i) {
    // The integer range leaves out its upper bound, so (0, 2) yields 0 or 1. The float overload
    // below may return both of its ends.
    const int v = engine::Random::Range(0, 2);  // a coin flip
    ASSERT_TRUE(v == 0 || v == 1);
    sawMin |= v == 0;
    const float f = engine::Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  // An empty integer range returns its bound; the exclusive upper end must not turn it into a
  // division by zero or an endless search.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  engine::Random::InitState(7);
  const int a = engine::Random::Range(0, 1000000);
  // Seeding again restarts the sequence whatever was drawn before, so the first draw after each
  // InitState(7) has to match.
  engine::Random::InitState(7);
  EXPECT_EQ(engine::Random::Range(0, 1000000), a);
}

TEST(ReportTest, NestedSortedJson) {
  // The report is shared by the whole process, so it is emptied before the exact text comparison
  // and again at the end for later tests.
  engine::Report::Clear();
  engine::Report::Add("pickups.Pellet", 2);
  // Without an amount, Add counts one. Coin is added after Pellet but printed before it, because
  // keys are sorted at each level and a dot in a name opens a nested object.
  engine::Report::Add("pickups.Coin");
  engine::Report::SetText("name", "a\"b");
  engine::Report::SetNumber("score.mean", 1.5);
  EXPECT_EQ(engine::Report::ToJson(),
            "{\n  \"name\": \"a\\\"b\",\n  \"pickups\": {\n    \"Coin\": 1,\n    \"Pellet\": 2\n  },\n"
            "  \"score\": {\n    \"mean\": 1.5\n  }\n}\n");
  engine::Report::Clear();
}

}  // namespace
