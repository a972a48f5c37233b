// ObjectPool: creating, reusing and filling ahead, and the self-returning kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "foundation/ObjectPool.h"
#include "foundation/PoolableParticle.h"
#include "foundation/TextEffect.h"
#include "tests/support/TestSupport.h"

using engine::SceneObject;

namespace {

// Counts the hook calls, so a test can tell whether Spawn and Despawn really reached a copy. The
// counters are not reset between lives: a copy spawned, despawned and spawned again reads spawns
// 2, despawns 1.
struct Pellet : Poolable {
  int spawns = 0;
  int despawns = 0;
  void OnSpawn() override { ++spawns; }
  void OnDespawn() override { ++despawns; }
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  // The lifetime tests below count frames instead of measuring time, so a frame must advance the
  // clock by the same amount on every machine.
  ObjectPoolTest() { engine.Time().fixedStep = true; }

  Pellet& MakeTemplate(const char* name = "Pellet", int prewarm = 0) {
    // The prewarm amount is set inside the builder callback, so it is already in place when
    // CreateTemplate returns.
    SceneObject& object = SceneObject::CreateTemplate(
        name, [prewarm](SceneObject& o) { o.AddComponent<Pellet>().prewarmAmount = prewarm; });
    return *object.GetComponent<Pellet>();
  }

  engine::Engine engine;
};

TEST_F(ObjectPoolTest, SpawnsNewCopiesThenReusesTheLastDespawned) {
  Pellet& pellet = MakeTemplate();
  SceneObject& root = SceneObject::Create("root");
  Pellet* a = ObjectPool::Spawn(&pellet, engine::Vector3(1, 0, 2), &root);
  Pellet* b = ObjectPool::Spawn(&pellet, &root);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Template(), &pellet);
  EXPECT_TRUE(a->GetSceneObject().ActiveInHierarchy());
  EXPECT_EQ(a->GetSceneObject().Parent(), &root);
  // The position passed to Spawn is local to the parent; root was never moved, so this alone would
  // not tell local from world.
  EXPECT_EQ(a->GetTransform().LocalPosition(), engine::Vector3(1, 0, 2));
  EXPECT_EQ(a->spawns, 1);
  EXPECT_FALSE(pellet.GetSceneObject().ActiveSelf());  // the template never plays

  // Despawn hands back the template the copy belongs to. Going in as a, then b, leaves b on top,
  // which is why the next Spawn must return b.
  EXPECT_EQ(ObjectPool::Despawn(a), &pellet);
  EXPECT_EQ(ObjectPool::Despawn(b), &pellet);
  EXPECT_FALSE(a->GetSceneObject().ActiveSelf());
  EXPECT_EQ(a->despawns, 1);
  EXPECT_EQ(ObjectPool::GetPool(&pellet).size(), 2u);

  SceneObject& other = SceneObject::Create("other");
  other.GetTransform().SetPosition(engine::Vector3(10, 0, 0));
  Pellet* again = ObjectPool::Spawn(&pellet, engine::Vector3(0, 0, 5), engine::Quaternion(1, 0, 0, 0), &other);
  EXPECT_EQ(again, b);
  EXPECT_EQ(again->GetSceneObject().Parent(), &other);
  // Local (0, 0, 5) under a parent at (10, 0, 0) gives world (10, 0, 5), so the reused copy has
  // taken both the new parent and the new position.
  EXPECT_EQ(again->GetTransform().Position(), engine::Vector3(10, 0, 5));
  EXPECT_EQ(again->spawns, 2);
}

TEST_F(ObjectPoolTest, NullsTemplatesAndLiveCopiesAreRefused) {
  Pellet& pellet = MakeTemplate();
  Pellet* live = ObjectPool::Spawn(&pellet);
  EXPECT_EQ(ObjectPool::Spawn(live), nullptr);  // a reference to a live copy does nothing
  EXPECT_EQ(live->spawns, 1);
  EXPECT_EQ(ObjectPool::Spawn(static_cast<Poolable*>(nullptr)), nullptr);
  EXPECT_EQ(ObjectPool::Despawn(static_cast<Poolable*>(nullptr)), nullptr);
  EXPECT_EQ(ObjectPool::Despawn(&pellet), nullptr);
  EXPECT_EQ(pellet.despawns, 0);
  // The refused despawns of null and of the template must not leave an entry behind, or a later
  // Spawn could hand out the template itself.
  EXPECT_TRUE(ObjectPool::GetPool(&pellet).empty());
}

TEST_F(ObjectPoolTest, OwnTemplateIsReusedInPlaceAndNeverPooled) {
  SceneObject& parent = SceneObject::Create("parent");
  SceneObject& car = SceneObject::Create("car", &parent);
  Pellet& self = car.AddComponent<Pellet>();
  // An object that is its own template has no copies. Despawn only switches it off and runs the
  // hook, and Spawn switches the same object on again, so its pool stays empty.
  self.SetTemplate(&self);
  ObjectPool::Despawn(&self);
  EXPECT_FALSE(car.ActiveSelf());
  EXPECT_EQ(self.despawns, 1);
  EXPECT_TRUE(ObjectPool::GetPool(&self).empty());

  SceneObject& elsewhere = SceneObject::Create("elsewhere");
  // The requested parent is ignored for such an object, but the position still applies, as a local
  // one under the old parent.
  EXPECT_EQ(ObjectPool::Spawn(&self, engine::Vector3(13, 0, 6), &elsewhere), &self);
  EXPECT_TRUE(car.ActiveSelf());
  EXPECT_EQ(car.Parent(), &parent);  // its parent is not changed
  EXPECT_EQ(self.GetTransform().LocalPosition(), engine::Vector3(13, 0, 6));
  EXPECT_EQ(self.spawns, 1);
}

TEST_F(ObjectPoolTest, PrewarmFillsUpToThePreferredCountOnce) {
  Pellet& three = MakeTemplate("Three", 3);
  Pellet& none = MakeTemplate("None", 0);
  Pellet* copy = ObjectPool::Spawn(&three);
  // Leaves one pooled copy before the prewarm, so the fill has to add two to reach three; adding
  // the full amount would give four.
  ObjectPool::Despawn(copy);
  ASSERT_EQ(ObjectPool::GetPool(&three).size(), 1u);

  ObjectPool::PrewarmAll();
  EXPECT_EQ(ObjectPool::GetPool(&three).size(), 3u);
  EXPECT_TRUE(ObjectPool::GetPool(&none).empty());
  ObjectPool::PrewarmAll();  // copies, pooled or live, are no templates: nothing new
  EXPECT_EQ(ObjectPool::GetPool(&three).size(), 3u);
  std::vector<Pellet*> all;
  engine.FindAll(all);
  EXPECT_EQ(all.size(), 5u);  // two templates, three copies
  for (Pellet* p : all) {
    EXPECT_FALSE(p->GetSceneObject().ActiveSelf());
    // The copy used above had one spawn and one despawn, hence 2. Those made ahead have run
    // neither hook, so prewarming must not go through the normal spawn and despawn path.
    EXPECT_EQ(p->spawns + p->despawns, p == copy ? 2 : 0);
  }
}

TEST_F(ObjectPoolTest, CopiesDestroyedWithTheirSceneAreSkipped) {
  Pellet& pellet = MakeTemplate();
  SceneObject& holder = SceneObject::Create("holder");
  Pellet* doomed = ObjectPool::Spawn(&pellet, &holder);
  ObjectPool::Despawn(doomed);
  SceneObject::Destroy(holder);
  // Destruction is given a frame to take effect before the next Spawn. From here on doomed must
  // not be dereferenced, so the checks look only at the state of the new copy.
  engine.StepFrames(1);
  Pellet* fresh = ObjectPool::Spawn(&pellet);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->GetSceneObject().ActiveInHierarchy());
}

TEST_F(ObjectPoolTest, DiagnosticsNameAndDoubleDespawn) {
  Pellet& pellet = MakeTemplate();
  Pellet* a = ObjectPool::Spawn(&pellet);
  Pellet* b = ObjectPool::Spawn(&pellet);
  ObjectPool::SetName(*a);
  ObjectPool::SetName(*b);
  EXPECT_EQ(a->GetSceneObject().Name(), "Pellet (1)");
  EXPECT_EQ(b->GetSceneObject().Name(), "Pellet (2)");

  testsupport::LogCapture log;
  ObjectPool::Despawn(a);
  // CheckPool reports an object that is already in the given pool. b is still live and passes
  // silently; a was just despawned and is reported by name.
  ObjectPool::CheckPool(ObjectPool::GetPool(&pellet), *b);
  EXPECT_TRUE(log.Errors().empty());
  ObjectPool::CheckPool(ObjectPool::GetPool(&pellet), *a);
  EXPECT_TRUE(log.Contains("Recycled an already recycled object: Pellet (1)"));
}

TEST_F(ObjectPoolTest, ClearDestroysPooledCopiesOnly) {
  Pellet& pellet = MakeTemplate();
  Pellet* live = ObjectPool::Spawn(&pellet);
  // Spawned while live is still out, so this is a second copy, and it is the pooled one that Clear
  // has to destroy.
  ObjectPool::Despawn(ObjectPool::Spawn(&pellet));
  ObjectPool::Clear();
  engine.StepFrames(1);
  EXPECT_TRUE(ObjectPool::GetPool(&pellet).empty());
  std::vector<Pellet*> all;
  engine.FindAll(all);
  // Compares the order as well as the members: the template was created before the live copy.
  EXPECT_EQ(all, (std::vector<Pellet*>{&pellet, live}));
}

// ---- self-returning kinds ----

TEST_F(ObjectPoolTest, LifetimeDespawnsInRealTimeAndOldSchedulesDoNotLeak) {
  SceneObject& object = SceneObject::CreateTemplate("Score", [](SceneObject& o) {
    o.AddComponent<engine::TextMesh>();
    o.AddComponent<TextEffect>().lifetime = 1.0f;
  });
  TextEffect* effectTemplate = object.GetComponent<TextEffect>();
  // With game time stopped, only a lifetime counted in real time can still run out.
  engine.Time().timeScale = 0.0f;  // game time paused

  TextEffect* first = ObjectPool::Spawn(effectTemplate);
  ASSERT_NE(first->Text(), nullptr);
  first->Text()->SetText("+1");
  // A one-second lifetime spans 60 fixed steps: the effect is still on after 59 and gone after 61.
  // The margin of a frame on each side keeps the test off the exact boundary.
  engine.StepFrames(59);
  EXPECT_TRUE(first->GetSceneObject().ActiveSelf());
  engine.StepFrames(2);
  EXPECT_FALSE(first->GetSceneObject().ActiveSelf());
  EXPECT_EQ(ObjectPool::GetPool(effectTemplate).size(), 1u);

  // Despawned early and spawned again: the first schedule must not cut the new life
  // short, nor push the object into the pool twice.
  TextEffect* second = ObjectPool::Spawn(effectTemplate);
  ASSERT_EQ(second, first);
  engine.StepFrames(30);
  // Ends the second life at frame 30 of 60 while its schedule is still pending. The third life
  // starts on the same object at once, so the stale schedule would fall due 30 frames into it.
  second->DespawnMe();
  TextEffect* third = ObjectPool::Spawn(effectTemplate);
  ASSERT_EQ(third, first);
  engine.StepFrames(45);  // the second spawn's schedule fires here
  EXPECT_TRUE(third->GetSceneObject().ActiveSelf());
  // The third life has now run 45 + 20 = 65 frames, past its own 60, so this time the despawn is
  // its own.
  engine.StepFrames(20);
  EXPECT_FALSE(third->GetSceneObject().ActiveSelf());
  EXPECT_EQ(ObjectPool::GetPool(effectTemplate).size(), 1u);
}

TEST_F(ObjectPoolTest, ParticleReturnsOnceItsEffectHasDied) {
  SceneObject& object = SceneObject::CreateTemplate("Burst", [](SceneObject& o) {
    engine::ParticleSettings settings;
    // Emission lasts 0.2 s and each particle 0.3 s, so the effect dies at about 0.5 s, or 30
    // frames. The check at frame 10 falls while it plays, the one at frame 70 well after its end.
    settings.duration = 0.2f;
    settings.emissionRate = 20.0f;
    settings.startLifetime = {0.3f, 0.3f};
    o.AddComponent<engine::ParticleSystem>(settings);
    o.AddComponent<PoolableParticle>();
  });
  PoolableParticle* burstTemplate = object.GetComponent<PoolableParticle>();
  PoolableParticle* burst = ObjectPool::Spawn(burstTemplate);
  engine.StepFrames(10);
  EXPECT_TRUE(burst->GetSceneObject().ActiveSelf());
  engine.StepFrames(60);
  EXPECT_FALSE(burst->GetSceneObject().ActiveSelf());
  EXPECT_EQ(ObjectPool::GetPool(burstTemplate).size(), 1u);
}

}  // namespace
