#pragma once
// Engine: the running game world. Owns the scenes, the component update lists, the
// frame clock, the systems that engine modules plug into the frame, and services.
// Exactly one Engine is current at a time (tests make a fresh one per case).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class SceneObject;

/// Points in the frame where engine modules run their work (see SceneObject.h).
enum class FramePhase {
  Input,     // read devices and scripted input
  Physics,   // begin-contact dispatch
  Update,    // (starts and Update run here, before the systems of this phase)
  Routines,  // routines waiting for the next frame or for time
  Tweens,
  Animation,
  LateUpdate,  // (LateUpdate runs here, before the systems of this phase)
  Cameras,
  Render,
  EndOfFrame,  // routines waiting for the end of the frame
  Count
};

/// Base of engine-wide services kept by the Engine (tween manager, routine scheduler...).
class Service {
 public:
  virtual ~Service() = default;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine; asserts that one exists.
  static Engine& Current();
  static bool Exists();

  /// Runs one frame: advances the clock by `realDeltaSeconds` (or exactly 1/60 s with
  /// the fixed step), then the phases in order.
  void Step(float realDeltaSeconds);
  /// Runs `frames` frames of the fixed step (tests).
  void StepFrames(int frames);

  TimeState& Time() { return time_; }

  /// Adds work to a phase; systems of one phase run in ascending `order`.
  int AddSystem(FramePhase phase, int order, std::function<void()> work);
  void RemoveSystem(int id);

  /// The engine's service of type T, made on first use and destroyed with the engine
  /// (after every scene object).
  template <class T>
  T& GetService() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto service = std::make_unique<T>();
    T& ref = *service;
    serviceOrder_.push_back(std::type_index(typeid(T)));
    services_.emplace(std::type_index(typeid(T)), std::move(service));
    return ref;
  }

  /// Sends application pause / focus to every awoken component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  /// Every live component of type T in creation order, inactive ones included.
  template <class T>
  void FindAll(std::vector<T*>& out) const {
    for (const ListEntry& e : allComponents_)
      if (auto* t = dynamic_cast<T*>(e.component)) out.push_back(t);
  }
  template <class T>
  T* FindFirst() const {
    for (const ListEntry& e : allComponents_)
      if (auto* t = dynamic_cast<T*>(e.component)) return t;
    return nullptr;
  }
  /// The root objects of every loaded scene, persistent scene last.
  void CollectRoots(std::vector<SceneObject*>& out) const;
  /// The first loaded object named `name` (depth first over every scene), or null.
  SceneObject* FindObject(std::string_view name) const;

  Scene& ActiveScene() { return *scenes_.back(); }
  Scene& PersistentScene() { return *persistent_; }
  /// Is a per-frame list being walked right now.
  bool IsWalking() const { return walking_ > 0; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Scenes;

  struct ListEntry {
    std::uint64_t serial;
    Component* component;  // valid while the component is listed (removal clears it)
  };
  struct System {
    int id;
    int order;
    bool removed;
    std::function<void()> work;
  };

  // component bookkeeping called by SceneObject/Component
  void OnComponentCreated(Component& c);
  void OnComponentFreed(Component& c);
  void ComponentEnabled(Component& c);
  void ComponentDisabled(Component& c);
  void QueueDestroy(SceneObject* object, Component* component);

  void RunStarts();
  void WalkList(std::vector<ListEntry>& list, bool late);
  void MergePending();
  void ProcessDestroys();
  void AdvanceSceneLoads();
  void RunPhase(FramePhase phase);
  void TearDownScene(Scene& scene);
  void BuildScene(const std::string& name);

  TimeState time_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes, active last
  Scene* persistent_ = nullptr;
  std::unique_ptr<Scene> persistentOwned_;

  // Every live component in creation order. A freed one's entry is cleared and the
  // cleared entries are dropped together once they are half the list, so tearing down a
  // scene of thousands of components does not move the list once per component.
  std::vector<ListEntry> allComponents_;
  std::size_t clearedComponents_ = 0;
  static constexpr std::size_t QueueReserve = 1024;
  std::vector<Component*> startQueue_;
  std::vector<Component*> startBatch_;
  std::vector<ListEntry> updateList_;
  std::vector<ListEntry> lateList_;
  std::vector<Component*> pendingAdds_;
  int walking_ = 0;

  struct PendingDestroy {
    ObjectId object;
    ObjectId component;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<PendingDestroy> destroyBatch_;

  std::vector<std::unique_ptr<System>> systems_[static_cast<int>(FramePhase::Count)];
  int nextSystemId_ = 1;

  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<std::type_index> serviceOrder_;

  std::unordered_map<std::string, std::function<void(Scene&)>> sceneBuilders_;
  std::vector<std::shared_ptr<SceneLoad>> sceneLoads_;
  std::uint64_t nextSerial_ = 1;
  bool tearingDown_ = false;
  Engine* previous_ = nullptr;
};

/// Every loaded component of type T (inactive ones included), in creation order.
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  Engine::Current().FindAll(out);
  return out;
}

}  // namespace engine
