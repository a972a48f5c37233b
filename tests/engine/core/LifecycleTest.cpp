// The lifecycle contract of engine/core/SceneObject.h, proven with a component that
// records every hook it receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using engine::Component;
using engine::Engine;
using engine::Handle;
using engine::SceneObject;

namespace {

// Runs scene objects through an engine and compares the exact order of the hooks they receive with
// a written list. Recorder components append "tag.Hook" to the vector this pointer names, then run
// an optional callback through which a test can create, disable or destroy things in the middle of
// a walk. The fixture points it at its own log, and Take empties that log, so each comparison
// covers only what happened since the previous one. It is null outside a fixture's life, and hooks
// then write nothing.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Component {
  explicit Recorder(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
  // Empty unless a test sets them. Each runs after its hook has been noted, so hooks that the
  // callback triggers appear later in the log than the hook that caused them.
  std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onLate, onDisable, onDestroy;

  void Note(const char* hook) {
    if (g_log) g_log->push_back(tag + "." + hook);
  }
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override {
    Note("OnEnable");
    if (onEnable) onEnable(*this);
  }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    Note("LateUpdate");
    if (onLate) onLate(*this);
  }
  void OnDisable() override {
    Note("OnDisable");
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
};

// Overrides no per-frame hook: must never be stepped.
struct Quiet : Component {
  void Start() override {
    if (g_log) g_log->push_back("quiet.Start");
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() {
    engine.Time().fixedStep = true;
    g_log = &log;
  }
  // The body runs before the members are destroyed, so a hook fired while the engine is torn down
  // finds null and does not write to the log.
  ~LifecycleTest() override { g_log = nullptr; }

  // Hands over the lines gathered so far and leaves the log empty; tests also call it just to
  // discard setup hooks.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  using Lines = std::vector<std::string>;

  std::vector<std::string> log;
  Engine engine;
};

TEST_F(LifecycleTest, FirstFramesRunAwakeEnableStartUpdateLateInOrder) {
  SceneObject& a = SceneObject::Create("a");
  a.AddComponent<Recorder>("a");
  a.AddComponent<Recorder>("b");
  // On an active object Awake and OnEnable run inside AddComponent, one component at a time,
  // before any frame is stepped.
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  engine.StepFrames(1);
  // Each phase finishes for all components before the next begins, so b starts before a has its
  // first Update.
  EXPECT_EQ(Take(), (Lines{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (Lines{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationAndSubtreeIsWalkedDepthFirst) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.SetActive(false);
  SceneObject& child = SceneObject::Create("child", &parent);
  parent.AddComponent<Recorder>("p");
  child.AddComponent<Recorder>("c");
  SceneObject& hidden = SceneObject::Create("hidden", &parent);
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>("h");
  engine.StepFrames(1);
  EXPECT_TRUE(Take().empty());

  parent.SetActive(true);
  // Awake and OnEnable come as a pair for each component, parent before child. The hidden object's
  // own flag is still off, so activating the parent does not wake it.
  EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  EXPECT_FALSE(hidden.ActiveInHierarchy());

  parent.SetActive(false);
  EXPECT_EQ(Take(), (Lines{"p.OnDisable", "c.OnDisable"}));
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"p.OnEnable", "c.OnEnable"}));  // Awake only once
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartOnTheNextOne) {
  SceneObject& a = SceneObject::Create("a");
  auto& spawner = a.AddComponent<Recorder>("a");
  bool spawned = false;
  spawner.onUpdate = [&](Recorder&) {
    // Without this guard a new object would be created in every frame.
    if (spawned) return;
    spawned = true;
    SceneObject::Create("b").AddComponent<Recorder>("b");
  };
  Take();
  engine.StepFrames(1);
  // The new object wakes at once, in the middle of a's Update, but gets no LateUpdate in this
  // frame because it has not started yet. Its Start opens the next frame, ahead of every Update.
  EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (Lines{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWhileWalkingSkipsTheRestOfTheFrameAndHandlesGoNull) {
  SceneObject& a = SceneObject::Create("a");
  SceneObject& b = SceneObject::Create("b");
  auto& killer = a.AddComponent<Recorder>("a");
  Handle<Recorder> victim = &b.AddComponent<Recorder>("b");
  Handle<SceneObject> victimObject = &b;
  engine.StepFrames(1);
  Take();
  killer.onUpdate = [&](Recorder&) {
    // In the second step the handle is already null, so the callback does nothing; a plain
    // reference would refer to a freed object by then.
    if (victimObject) SceneObject::Destroy(*victimObject);
  };
  engine.StepFrames(1);
  // b is still allocated during the frame but gets no hooks after it was marked.
  EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_FALSE(victim);
  EXPECT_FALSE(victimObject);
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingOneselfAndAnEarlierComponentInUpdate) {
  SceneObject& a = SceneObject::Create("a");
  SceneObject& b = SceneObject::Create("b");
  auto& first = a.AddComponent<Recorder>("a");
  auto& second = b.AddComponent<Recorder>("b");
  engine.StepFrames(1);
  Take();
  second.onUpdate = [&](Recorder& self) {
    // Both components are marked before the LateUpdate phase, so neither receives it, although
    // both have had their Update. Their OnDisable and OnDestroy follow once the walk is over.
    SceneObject::Destroy(first);  // already stepped this frame
    SceneObject::Destroy(self);
  };
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (Lines{"a.Update", "b.Update", "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
  // Only the components were destroyed; the objects that held them live on, empty.
  EXPECT_EQ(a.ComponentCount(), 0u);
  EXPECT_EQ(b.ComponentCount(), 0u);
}

TEST_F(LifecycleTest, DeactivationInsideHooks) {
  SceneObject& a = SceneObject::Create("a");
  a.SetActive(false);
  auto& first = a.AddComponent<Recorder>("a");
  a.AddComponent<Recorder>("b");
  // Deactivating from OnEnable stops the activation walk before b wakes.
  first.onEnable = [&](Recorder&) { a.SetActive(false); };
  a.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  EXPECT_FALSE(a.ActiveInHierarchy());
  // Left in place, the callback would switch the object off again on the next activation.
  first.onEnable = nullptr;

  // Deactivating in Update: no LateUpdate for it this frame, no Update next frame.
  a.SetActive(true);
  Take();
  // This frame uses up the Start hooks, so the list checked below holds only what the deactivation
  // causes.
  engine.StepFrames(1);
  Take();
  // Switching off the whole object also costs b its Update, since b comes later in the walk; it
  // gets only OnDisable.
  first.onUpdate = [&](Recorder&) { a.SetActive(false); };
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (Lines{"a.Update", "a.OnDisable", "b.OnDisable"}));
  engine.StepFrames(1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ReenabledComponentKeepsCreationOrder) {
  SceneObject& o = SceneObject::Create("o");
  auto& a = o.AddComponent<Recorder>("a");
  o.AddComponent<Recorder>("b");
  engine.StepFrames(1);
  // Being off for a full frame takes a out of the stepping. Once enabled again it must still run
  // ahead of b, not behind it as the latest to be enabled.
  a.SetEnabled(false);
  engine.StepFrames(1);
  a.SetEnabled(true);
  Take();
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (Lines{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBeforeStartStartsWhenEnabledAgain) {
  SceneObject& o = SceneObject::Create("o");
  auto& a = o.AddComponent<Recorder>("a");
  // Disabled before any frame, so Start is still owed. The two frames stepped meanwhile do not use
  // it up, and enabling later repeats OnEnable but not Awake.
  a.SetEnabled(false);
  engine.StepFrames(2);
  EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  a.SetEnabled(true);
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (Lines{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameHooksAreNotStepped) {
  SceneObject& o = SceneObject::Create("o");
  o.AddComponent<Quiet>();
  engine.StepFrames(3);
  EXPECT_EQ(Take(), (Lines{"quiet.Start"}));
}

TEST_F(LifecycleTest, DestroyRunsParentBeforeChildrenAndSkipsNeverAwoken) {
  SceneObject& parent = SceneObject::Create("parent");
  SceneObject& child = SceneObject::Create("child", &parent);
  SceneObject& sleeping = SceneObject::Create("sleeping", &parent);
  sleeping.SetActive(false);
  parent.AddComponent<Recorder>("p");
  child.AddComponent<Recorder>("c");
  sleeping.AddComponent<Recorder>("s");
  Take();
  // Destroy only marks the object, so the reference is still valid on the next line; the teardown
  // hooks come with the step.
  SceneObject::Destroy(parent);
  EXPECT_TRUE(parent.IsDestroyPending());
  engine.StepFrames(1);
  // The whole subtree is disabled before any of it is destroyed. The sleeping component never
  // woke, so it gets neither hook, and no Start appears because the objects were marked before
  // their first frame.
  EXPECT_EQ(Take(), (Lines{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, PauseAndFocusReachInactiveAwokenComponents) {
  SceneObject& a = SceneObject::Create("a");
  a.AddComponent<Recorder>("a");
  SceneObject& b = SceneObject::Create("b");
  b.AddComponent<Recorder>("b");
  b.SetActive(false);
  SceneObject& never = SceneObject::Create("never");
  never.SetActive(false);
  never.AddComponent<Recorder>("n");
  Take();
  engine.SendApplicationPause(true);
  engine.SendApplicationFocus(false);
  // Delivered at once, without a step, and each event reaches all receivers before the next is
  // sent. Having woken once is what counts: b is inactive but hears both, while n never woke and
  // hears neither.
  EXPECT_EQ(Take(), (Lines{"a.Pause", "b.Pause", "a.Blur", "b.Blur"}));
}

TEST_F(LifecycleTest, StaleHandleNeverFindsTheSlotsNextOccupant) {
  SceneObject& a = SceneObject::Create("a");
  Handle<SceneObject> stale = &a;
  // Frees the object without waiting for a step, so the handle must read null straight away.
  SceneObject::DestroyImmediate(a);
  EXPECT_EQ(stale.Get(), nullptr);
  SceneObject& b = SceneObject::Create("b");  // very likely reuses a's slot
  EXPECT_EQ(stale.Get(), nullptr);
  EXPECT_EQ(Handle<SceneObject>(&b).Get(), &b);
}

TEST_F(LifecycleTest, TemplatesAreInactiveAndCopiesComeFromTheBuilder) {
  int built = 0;
  SceneObject& templ = SceneObject::CreateTemplate("Pellet", [&](SceneObject& o) {
    ++built;
    o.AddComponent<Recorder>("pellet");
    SceneObject::Create("Glow", &o);
  });
  // Position and tag are set after the builder has run, so the copy can get them only from the
  // template itself, not from running the builder again.
  templ.GetTransform().SetLocalPosition({1, 2, 3});
  templ.SetTag("Pickup");
  EXPECT_FALSE(templ.ActiveSelf());
  EXPECT_TRUE(Take().empty());  // nothing wakes on an inactive template

  SceneObject& copy = SceneObject::Instantiate(templ);
  // One run made the template and one made the copy.
  EXPECT_EQ(built, 2);
  EXPECT_EQ(copy.Name(), "Pellet(Clone)");
  EXPECT_EQ(copy.Tag(), "Pickup");
  EXPECT_EQ(copy.GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
  EXPECT_NE(copy.FindChild("Glow"), nullptr);
  // A copy starts inactive like its template; its components wake only when the caller activates
  // it.
  EXPECT_FALSE(copy.ActiveSelf());
  copy.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"pellet.Awake", "pellet.OnEnable"}));
}

TEST_F(LifecycleTest, FindAllIncludesInactiveComponentsInCreationOrder) {
  SceneObject& a = SceneObject::Create("a");
  SceneObject& b = SceneObject::Create("b");
  b.SetActive(false);
  auto& rb = b.AddComponent<Recorder>("b");
  auto& ra = a.AddComponent<Recorder>("a");
  auto all = engine::FindObjectsOfType<Recorder>();
  ASSERT_EQ(all.size(), 2u);
  // Order follows the creation of the components, not of their objects: b's recorder was added
  // first, though object a is older.
  EXPECT_EQ(all[0], &rb);
  EXPECT_EQ(all[1], &ra);
}

}  // namespace

// Freed components leave the engine's list in batches: across several batches (and
// objects made between them) the look-ups still find exactly the living ones, in order.
TEST_F(LifecycleTest, FindAllSeesOnlyTheLivingAfterManyComponentsAreFreed) {
  // Keeps pointers to freed objects too, so each round reads only the 40 entries it has just
  // added.
  std::vector<SceneObject*> objects;
  std::vector<Quiet*> expected;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 40; ++i) {
      SceneObject& o = SceneObject::Create("o");
      objects.push_back(&o);
      o.AddComponent<Quiet>();
    }
    // every object but each fifth goes; the survivors of earlier rounds stay
    for (std::size_t i = objects.size() - 40; i < objects.size(); ++i)
      if (i % 5 != 0) SceneObject::Destroy(*objects[i]);
      else expected.push_back(objects[i]->GetComponent<Quiet>());
    // Frees this round's marked objects before the next round creates more, so new components join
    // a list that has already lost some.
    engine.StepFrames(1);
  }
  EXPECT_EQ(engine::FindObjectsOfType<Quiet>(), expected);
  // Index 0 is a multiple of 5, so the first object is still alive, and its component is the first
  // one expected.
  SceneObject::Destroy(*objects.front());
  engine.StepFrames(1);
  expected.erase(expected.begin());
  EXPECT_EQ(engine::FindObjectsOfType<Quiet>(), expected);
}
