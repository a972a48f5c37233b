/*
 * Runs the game loop and owns the scenes. Each step advances time, runs the phases in a fixed
 * order with the component walks between them, and leaves destruction and scene loading to the
 * end. A component enabled for the first time goes from the start queue through Start to the
 * pending adds, and from there into the update lists, which are sorted by serial number. Lists
 * that may be in use are not shortened on the spot: entries are nulled or flagged, and removed
 * once the loop is over.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/InputTap.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() {
  // Engines nest like a stack: the destructor makes the previous one current again, so they must
  // be destroyed in reverse order of creation.
  previous_ = g_current;
  g_current = this;
  persistentOwned_ = std::make_unique<Scene>("DontDestroyOnLoad", true);
  persistent_ = persistentOwned_.get();
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  // Objects switched on for the first time mid-session (a pooled copy's first spawn)
  // queue their components here: room for a scene's worth up front keeps that off the heap.
  startQueue_.reserve(QueueReserve);
  startBatch_.reserve(QueueReserve);
  pendingAdds_.reserve(QueueReserve);
}

Engine::~Engine() {
  tearingDown_ = true;
  // Every object gets its OnDisable and OnDestroy, as on quit; then the services go.
  for (auto& scene : scenes_) TearDownScene(*scene);
  TearDownScene(*persistent_);
  // Teardown hooks may have queued further destroys; these run while the scenes still exist.
  ProcessDestroys();
  scenes_.clear();
  persistentOwned_.reset();
  // Services go last to first, and g_current still points here meanwhile, so component and service
  // destructors can reach the engine.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
  g_current = previous_;
}

Engine& Engine::Current() {
  assert(g_current && "no Engine is running");
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

// ---------------------------------------------------------------------------------
// the frame
// ---------------------------------------------------------------------------------

void Engine::Step(float realDeltaSeconds) {
  TimeState& t = time_;
  float raw = t.fixedStep ? engine::Time::FixedStepSeconds : realDeltaSeconds;
  if (raw < 0.0f) raw = 0.0f;
  // Only realtimeSinceStartup gets the unclamped value. With a maximum of 0.1, a time scale of 2
  // and a raw 0.5, deltaTime is 0.2, unscaledDeltaTime 0.1, and realtimeSinceStartup grows by 0.5.
  const float dt = std::min(raw, t.maximumDeltaTime);
  t.unscaledDeltaTime = dt;
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += dt;
  t.realtimeSinceStartup += raw;
  t.frameCount += 1;
  // the simulated date moves with the frames
  if (t.fixedStep) WallClock::AdvanceFixedFrame();
  else WallClock::AdvanceFrame(dt);

  Input::BeginFrame();  // then the Input phase's writers feed this frame's events
  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::Physics);
  // Starts come before the merge and the walk, so a component started here gets its first Update
  // in the same frame.
  RunStarts();
  MergePending();
  WalkList(updateList_, false);
  MergePending();
  RunPhase(FramePhase::Update);
  RunPhase(FramePhase::Routines);
  RunPhase(FramePhase::Tweens);
  RunPhase(FramePhase::Animation);
  // Lets a started component that was re-enabled during the phases above still get this frame's
  // LateUpdate. One that has not started waits for the next frame's RunStarts.
  MergePending();
  WalkList(lateList_, true);
  MergePending();
  RunPhase(FramePhase::LateUpdate);
  RunPhase(FramePhase::Cameras);
  RunPhase(FramePhase::Render);
  RunPhase(FramePhase::EndOfFrame);
  // Queued objects stay allocated until here, after the last phase, so a destroy requested
  // mid-frame frees nothing under the systems still to run.
  ProcessDestroys();
  AdvanceSceneLoads();
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(engine::Time::FixedStepSeconds);
}

void Engine::RunPhase(FramePhase phase) {
  auto& list = systems_[static_cast<int>(phase)];
  bool removed = false;
  // Systems live behind pointers, so one added while this phase runs moves nothing.
  for (std::size_t i = 0; i < list.size(); ++i) {
    System* s = list[i].get();
    if (s->removed) {
      removed = true;
      continue;
    }
    s->work();
  }
  // Erasing waits until the loop is over. A system that removes itself while running was already
  // passed, so it is erased the next time this phase runs.
  if (removed) std::erase_if(list, [](const auto& s) { return s->removed; });
}

int Engine::AddSystem(FramePhase phase, int order, std::function<void()> work) {
  auto& list = systems_[static_cast<int>(phase)];
  const int id = nextSystemId_++;
  // upper_bound puts a new system after those of equal order: adding 10 to 0, 10, 20 places it
  // between the old 10 and 20, so ties run in order of registration.
  auto it = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const std::unique_ptr<System>& s) { return o < s->order; });
  list.insert(it, std::make_unique<System>(System{id, order, false, std::move(work)}));
  return id;
}

void Engine::RemoveSystem(int id) {
  // Only marks the system, because its function may be the one running now. An unknown id changes
  // nothing.
  for (auto& list : systems_)
    for (auto& s : list)
      if (s->id == id) s->removed = true;
}

// ---------------------------------------------------------------------------------
// component bookkeeping
// ---------------------------------------------------------------------------------

void Engine::OnComponentCreated(Component& c) {
  // Serials only rise, so appending keeps allComponents_ sorted, which the binary search in
  // OnComponentFreed relies on.
  c.serial_ = nextSerial_++;
  allComponents_.push_back({c.serial_, &c});
}

namespace {
// Nulls the entry instead of erasing it, so a walk that is indexing the list keeps its place. The
// search compares stored serials and never follows an entry's pointer, which may be null.
template <class List>
void ClearEntry(List& list, const Component& c) {
  auto it = std::lower_bound(list.begin(), list.end(), c.Serial(),
                             [](const auto& e, std::uint64_t s) { return e.serial < s; });
  if (it != list.end() && it->serial == c.Serial()) it->component = nullptr;
}
}  // namespace

void Engine::OnComponentFreed(Component& c) {
  auto it = std::lower_bound(allComponents_.begin(), allComponents_.end(), c.Serial(),
                             [](const ListEntry& e, std::uint64_t s) { return e.serial < s; });
  if (it != allComponents_.end() && it->component == &c) {
    it->component = nullptr;
    // Compacts once more than half the entries are null: of 10 entries, the fifth free leaves the
    // list alone and the sixth (12 > 10) shrinks it. This spreads the cost of erasing over many
    // frees.
    if (++clearedComponents_ * 2 > allComponents_.size()) {
      std::erase_if(allComponents_, [](const ListEntry& e) { return e.component == nullptr; });
      clearedComponents_ = 0;
    }
  }
  if (c.inUpdateList_) ClearEntry(updateList_, c);
  if (c.inLateList_) ClearEntry(lateList_, c);
  // A waiting component may sit in either vector, since RunStarts swaps them. Its slot becomes
  // null, which the loop there skips.
  if (c.startQueued_) {
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
    std::replace(startBatch_.begin(), startBatch_.end(), &c, static_cast<Component*>(nullptr));
  }
  if (c.pendingAdd_) std::replace(pendingAdds_.begin(), pendingAdds_.end(), &c, static_cast<Component*>(nullptr));
}

void Engine::ComponentEnabled(Component& c) {
  if (!c.started_) {
    // The flag prevents a second entry when a component is switched off and on again before its
    // Start.
    if (!c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
    return;
  }
  // A component disabled and re-enabled before the walk's compaction still has its list entry,
  // which is simply used again; adding another would step it twice.
  if (!c.pendingAdd_ && ((c.wantsUpdate_ && !c.inUpdateList_) || (c.wantsLateUpdate_ && !c.inLateList_))) {
    c.pendingAdd_ = true;
    pendingAdds_.push_back(&c);
  }
}

void Engine::ComponentDisabled(Component&) {
  // Entries stay where they are and are skipped; the walk's compaction drops them.
}

void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  startBatch_.clear();
  // Components enabled by a Start land in the other vector and wait for the next frame, so the
  // batch does not grow under the loop. Swapping also keeps the capacity of both.
  std::swap(startBatch_, startQueue_);
  for (std::size_t i = 0; i < startBatch_.size(); ++i) {
    Component* c = startBatch_[i];
    if (!c) continue;
    c->startQueued_ = false;
    // One disabled while waiting is passed over with startQueued_ already cleared, so its next
    // enable can queue it again.
    if (!c->onEnableCalled_ || c->destroyPending_ || c->started_) continue;
    // Set before the call, so switching itself off and on inside Start leads to the pending adds
    // and not to a second Start.
    c->started_ = true;
    c->Start();
    c = startBatch_[i];  // Start may have destroyed it at once
    // Start may have switched the component off, or off and on again, in which case
    // ComponentEnabled has queued it already.
    if (c && c->onEnableCalled_ && !c->pendingAdd_) {
      c->pendingAdd_ = true;
      pendingAdds_.push_back(c);
    }
  }
  startBatch_.clear();
}

void Engine::MergePending() {
  // Inserting during a walk would shift entries under its index, so the additions wait for a later
  // call.
  if (pendingAdds_.empty() || walking_ > 0) return;
  auto insert = [](std::vector<ListEntry>& list, Component* c) {
    // The place follows the serial, not the moment of enabling: serial 5 joining 3, 7, 9 goes
    // between 3 and 7, so the update order stays that of creation.
    auto it = std::lower_bound(list.begin(), list.end(), c->Serial(),
                               [](const ListEntry& e, std::uint64_t s) { return e.serial < s; });
    list.insert(it, ListEntry{c->Serial(), c});
  };
  for (Component* c : pendingAdds_) {
    if (!c) continue;
    c->pendingAdd_ = false;
    if (!c->onEnableCalled_ || c->destroyPending_) continue;
    if (c->wantsUpdate_ && !c->inUpdateList_) {
      c->inUpdateList_ = true;
      insert(updateList_, c);
    }
    if (c->wantsLateUpdate_ && !c->inLateList_) {
      c->inLateList_ = true;
      insert(lateList_, c);
    }
  }
  pendingAdds_.clear();
}

void Engine::WalkList(std::vector<ListEntry>& list, bool late) {
  ++walking_;
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i].component;
    // Checked at each component's turn, so one that an earlier hook in this same walk disabled or
    // destroyed is no longer stepped.
    if (!c || !c->onEnableCalled_ || c->destroyPending_ || !c->started_) continue;
    if (late) {
      if (c->wantsLateUpdate_) c->LateUpdate();
    } else {
      if (c->wantsUpdate_) c->Update();
    }
  }
  --walking_;
  // Drop what no longer steps: freed, disabled, destroyed, or not overriding the hook.
  std::erase_if(list, [late](const ListEntry& e) {
    Component* c = e.component;
    if (!c) return true;
    const bool wants = late ? c->wantsLateUpdate_ : c->wantsUpdate_;
    // An entry that goes must also clear its in-list flag, or ComponentEnabled would believe it is
    // still listed and never add it back.
    if (wants && c->onEnableCalled_ && !c->destroyPending_) return false;
    (late ? c->inLateList_ : c->inUpdateList_) = false;
    return true;
  });
}

// ---------------------------------------------------------------------------------
// destruction
// ---------------------------------------------------------------------------------

void Engine::QueueDestroy(SceneObject* object, Component* component) {
  // Ids are stored, not pointers: a target freed before its turn, or queued twice, must not be
  // reached through a dead address.
  destroyQueue_.push_back({object ? object->Id() : ObjectId{}, component ? component->Id() : ObjectId{}});
}

void Engine::ProcessDestroys() {
  // Hooks run here may destroy more; keep going until the queue stays empty.
  while (!destroyQueue_.empty()) {
    destroyBatch_.clear();
    // The swap lets hooks queue more destroys without disturbing the loop over this batch.
    std::swap(destroyBatch_, destroyQueue_);
    for (const PendingDestroy& p : destroyBatch_) {
      if (auto* object = static_cast<SceneObject*>(Object::Resolve(p.object))) {
        // Teardown runs while the object is still attached to its owner; only then is ownership
        // taken out and the object freed.
        object->Teardown();
        std::unique_ptr<SceneObject> owned = object->DetachFromOwner();
        owned.reset();
      } else if (auto* c = static_cast<Component*>(Object::Resolve(p.component))) {
        // Mirrors the disabling half of SetEnabled. Each flag is cleared before its hook, so a
        // hook that leads back here cannot run twice.
        if (c->onEnableCalled_) {
          c->onEnableCalled_ = false;
          ++c->disableCount_;
          c->OnDisable();
        }
        if (c->awoken_) {
          c->awoken_ = false;
          c->OnDestroy();
        }
        c->owner_->RemoveComponent(*c);
      }
    }
  }
  destroyBatch_.clear();
}

// ---------------------------------------------------------------------------------
// scenes
// ---------------------------------------------------------------------------------

void Engine::TearDownScene(Scene& scene) {
  // The size is read again on each turn, so roots that teardown hooks add to this scene are torn
  // down too.
  for (std::size_t i = 0; i < scene.roots_.size(); ++i) {
    scene.roots_[i]->MarkDestroyPending();
    scene.roots_[i]->Teardown();
  }
  scene.roots_.clear();
}

// Replaces the loaded scenes at once and leaves the persistent one alone. A name without a builder
// would give an empty scene, so Scenes::Load checks it first.
void Engine::BuildScene(const std::string& name) {
  for (auto& scene : scenes_) TearDownScene(*scene);
  ProcessDestroys();
  scenes_.clear();
  scenes_.push_back(std::make_unique<Scene>(name));
  auto it = sceneBuilders_.find(name);
  if (it != sceneBuilders_.end()) it->second(*scenes_.back());
}

void Engine::AdvanceSceneLoads() {
  if (sceneLoads_.empty()) return;
  // Only the front load advances, and each takes two calls: of three loads requested together, the
  // last completes on the sixth. The shared_ptr copy keeps the load alive once it is erased below.
  std::shared_ptr<SceneLoad> load = sceneLoads_.front();
  if (load->stage_ == 0) {
    // First frame: the old scenes go.
    for (auto& scene : scenes_) TearDownScene(*scene);
    ProcessDestroys();
    scenes_.clear();
    scenes_.push_back(std::make_unique<Scene>(load->sceneName_));
    load->stage_ = 1;
    load->progress_ = 0.5f;
    return;
  }
  // Second frame: the new scene is assembled.
  sceneLoads_.erase(sceneLoads_.begin());
  auto it = sceneBuilders_.find(load->sceneName_);
  if (it != sceneBuilders_.end()) it->second(*scenes_.back());
  load->progress_ = 1.0f;
  load->done_ = true;
  // Moved out first, so the loop runs over a list no callback can change. With done_ set, an
  // OnCompleted call made from a callback runs its argument immediately.
  auto callbacks = std::move(load->callbacks_);
  load->callbacks_.clear();
  for (auto& callback : callbacks) callback();
}

void Engine::CollectRoots(std::vector<SceneObject*>& out) const {
  for (const auto& scene : scenes_)
    for (const auto& root : scene->roots_) out.push_back(root.get());
  for (const auto& root : persistent_->roots_) out.push_back(root.get());
}

namespace {
// An object is tested before its children, and a whole branch before the next sibling, so a deep
// match in the first branch wins over a shallow one in the second.
SceneObject* FindDepthFirst(SceneObject& object, std::string_view name) {
  if (object.Name() == name) return &object;
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    if (SceneObject* hit = FindDepthFirst(object.Child(i), name)) return hit;
  return nullptr;
}
}  // namespace

// Walks the roots where they are (a search only reads the tree): no list is built.
SceneObject* Engine::FindObject(std::string_view name) const {
  for (const auto& scene : scenes_)
    for (const auto& root : scene->roots_)
      if (SceneObject* hit = FindDepthFirst(*root, name)) return hit;
  for (const auto& root : persistent_->roots_)
    if (SceneObject* hit = FindDepthFirst(*root, name)) return hit;
  return nullptr;
}

// ---------------------------------------------------------------------------------
// application events
// ---------------------------------------------------------------------------------

namespace {
// Handles to every live component of `list`: an application event may destroy
// components, and a handle then finds nothing instead of a freed one.
template <class List>
std::vector<Handle<Component>> HandlesOf(const List& list) {
  std::vector<Handle<Component>> handles;
  handles.reserve(list.size());
  for (const auto& e : list)
    if (e.component) handles.emplace_back(e.component);
  return handles;
}
}  // namespace

void Engine::SendApplicationPause(bool paused) {
  if (InputTap* tap = Input::Tap()) tap->OnPause(paused);
  // The handles are gathered once, so components created by these hooks do not get this event.
  // Ones that have not awoken are skipped.
  for (auto& h : HandlesOf(allComponents_))
    if (Component* c = h.Get(); c && c->awoken_) c->OnApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
  if (InputTap* tap = Input::Tap()) tap->OnFocus(focused);
  for (auto& h : HandlesOf(allComponents_))
    if (Component* c = h.Get(); c && c->awoken_) c->OnApplicationFocus(focused);
}

// ---------------------------------------------------------------------------------
// Scenes facade
// ---------------------------------------------------------------------------------

Scene::Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}
Scene::~Scene() = default;

void SceneLoad::OnCompleted(std::function<void()> callback) {
  // A load that is already complete will not go through its callbacks again, so a late caller is
  // served here.
  if (done_) {
    callback();
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void Scenes::Register(const std::string& name, SceneBuilder builder) {
  // Registering a name again replaces its builder.
  Engine::Current().sceneBuilders_[name] = std::move(builder);
}

bool Scenes::IsRegistered(const std::string& name) { return Engine::Current().sceneBuilders_.count(name) > 0; }

std::shared_ptr<SceneLoad> Scenes::LoadAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneName_ = name;
  Engine& engine = Engine::Current();
  if (!engine.sceneBuilders_.count(name)) {
    Log::Error("Scene '" + name + "' is not registered; it cannot be loaded");
    // The caller still gets an object, but it was never queued: it does not complete, and
    // callbacks added to it are not run.
    return load;
  }
  engine.sceneLoads_.push_back(load);
  return load;
}

bool Scenes::Load(const std::string& name) {
  Engine& engine = Engine::Current();
  if (!engine.sceneBuilders_.count(name)) {
    Log::Error("Scene '" + name + "' is not registered; it cannot be loaded");
    return false;
  }
  // The old scenes are gone when this returns, so a caller must not go on using objects from them;
  // LoadAsync defers the switch to the end of a frame.
  engine.BuildScene(name);
  return true;
}

Scene& Scenes::Active() { return Engine::Current().ActiveScene(); }

}  // namespace engine
