#include "foundation/ObjectPool.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/BWLog.h"

namespace {

std::uint64_t KeyOf(const Poolable& templateObject) {
  const engine::ObjectId id = templateObject.Id();
  return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// The pools of one running engine: a fresh engine starts with empty pools, and no
// pool outlives the objects it points at.
struct PoolState : engine::Service {
  std::unordered_map<std::uint64_t, PoolStack> pools;
  std::unordered_map<std::uint64_t, int> poolCreateCounts;
};

PoolState& State() { return engine::Engine::Current().GetService<PoolState>(); }

// The copy's component that corresponds to the template's Poolable: the builder adds
// components in the same order, so the same position.
Poolable* MatchingPoolable(const Poolable& templateObject, engine::SceneObject& copy) {
  const engine::SceneObject& original = templateObject.GetSceneObject();
  for (std::size_t i = 0; i < original.ComponentCount() && i < copy.ComponentCount(); ++i)
    if (&original.ComponentAt(i) == &templateObject)
      if (auto* match = dynamic_cast<Poolable*>(&copy.ComponentAt(i))) return match;
  return copy.GetComponent<Poolable>();
}

// A new copy of `templateObject` under `parent`, or null when its builder makes none.
Poolable* MakeCopy(Poolable& templateObject, engine::SceneObject* parent) {
  engine::SceneObject& copy = engine::SceneObject::Instantiate(templateObject.GetSceneObject(), parent);
  Poolable* poolable = MatchingPoolable(templateObject, copy);
  if (!poolable) {
    Brindlewick::BWLog::LogError("ObjectPool: the builder of template '" + templateObject.GetSceneObject().Name() +
                                 "' adds no Poolable; the copy is discarded");
    engine::SceneObject::Destroy(copy);
    return nullptr;
  }
  poolable->SetTemplate(&templateObject);
  return poolable;
}

Poolable* PopLive(PoolStack& pool) {
  // A pooled copy can be gone when its parent was destroyed (a scene change): skip it.
  while (!pool.empty()) {
    Poolable* item = pool.back().Get();
    pool.pop_back();
    if (item && !item->IsDestroyPending()) return item;
  }
  return nullptr;
}

void Activate(Poolable& item) {
  item.GetSceneObject().SetActive(true);
  item.OnSpawn();
}

}  // namespace

PoolStack& ObjectPool::GetPool(Poolable* templateObject) {
  static PoolStack none;  // only for a null template, which is never pushed to
  if (!templateObject) {
    none.clear();
    return none;
  }
  if (!templateObject->pool_) templateObject->pool_ = &State().pools[KeyOf(*templateObject)];
  return *templateObject->pool_;
}

Poolable* ObjectPool::Create(Poolable* templateObject, engine::SceneObject* parent) {
  if (!templateObject) return nullptr;
  Poolable* owner = templateObject->Template();
  if (owner == templateObject) return templateObject;  // its own template: reused in place
  if (owner != nullptr) return nullptr;                // a copy, not a template
  if (Poolable* item = PopLive(GetPool(templateObject))) {
    item->GetSceneObject().SetParent(parent, true);
    return item;
  }
  return MakeCopy(*templateObject, parent);
}

Poolable* ObjectPool::Spawn(Poolable* templateObject, engine::SceneObject* parent) {
  Poolable* item = Create(templateObject, parent);
  if (item) Activate(*item);
  return item;
}

Poolable* ObjectPool::Spawn(Poolable* templateObject, const engine::Vector3& position, engine::SceneObject* parent) {
  Poolable* item = Create(templateObject, parent);
  if (!item) return nullptr;
  item->GetTransform().SetLocalPosition(position);
  Activate(*item);
  return item;
}

Poolable* ObjectPool::Spawn(Poolable* templateObject, const engine::Vector3& position,
                            const engine::Quaternion& rotation, engine::SceneObject* parent) {
  Poolable* item = Create(templateObject, parent);
  if (!item) return nullptr;
  item->GetTransform().SetLocalPosition(position);
  item->GetTransform().SetLocalRotation(rotation);
  Activate(*item);
  return item;
}

Poolable* ObjectPool::Despawn(Poolable* item) {
  if (!item) return nullptr;
  Poolable* templateObject = item->Template();
  if (!templateObject) return nullptr;
  if (templateObject != item) GetPool(templateObject).push_back(engine::Handle<Poolable>(item));
  item->GetSceneObject().SetActive(false);
  item->OnDespawn();
  return templateObject;
}

void ObjectPool::PrewarmAll() {
  std::vector<Poolable*> all;
  engine::Engine::Current().FindAll(all);
  for (Poolable* templateObject : all) {
    if (templateObject->Template() != nullptr || templateObject->IsDestroyPending()) continue;
    Prewarm(templateObject, templateObject->PrewarmAmount());
  }
}

void ObjectPool::Prewarm(Poolable* templateObject, int count, engine::SceneObject* parent) {
  if (!templateObject || templateObject->Template() != nullptr) return;
  for (int n = count - static_cast<int>(GetPool(templateObject).size()); n > 0; --n) {
    Poolable* copy = MakeCopy(*templateObject, parent);
    if (!copy) break;
    // MakeCopy may have grown the pool map: look the stack up again.
    GetPool(templateObject).push_back(engine::Handle<Poolable>(copy));
    // Switched on once and off again: its components wake now (their look, their parts
    // found), not at the copy's first spawn in the middle of play.
    copy->GetSceneObject().SetActive(true);
    copy->GetSceneObject().SetActive(false);
  }
}

std::size_t ObjectPool::PooledCount() {
  std::size_t count = 0;
  for (const auto& [key, pool] : State().pools) count += pool.size();
  return count;
}

void ObjectPool::Clear() {
  for (auto& [key, pool] : State().pools) {
    for (const engine::Handle<Poolable>& handle : pool)
      if (Poolable* item = handle.Get()) engine::SceneObject::Destroy(item->GetSceneObject());
    pool.clear();
  }
}

void ObjectPool::SetName(Poolable& item) {
  Poolable* templateObject = item.Template();
  if (!templateObject) return;
  int& count = State().poolCreateCounts[KeyOf(*templateObject)];
  count += 1;
  std::string name = item.GetSceneObject().Name();
  static const std::string clone = "(Clone)";
  const std::string number = " (" + std::to_string(count) + ")";
  for (std::size_t at = name.find(clone); at != std::string::npos; at = name.find(clone, at + number.size()))
    name.replace(at, clone.size(), number);
  item.GetSceneObject().SetName(std::move(name));
}

void ObjectPool::CheckPool(const PoolStack& pool, const Poolable& item) {
  for (const engine::Handle<Poolable>& handle : pool)
    if (handle.Get() == &item) {
      Brindlewick::BWLog::LogError("Recycled an already recycled object: " + item.GetSceneObject().Name());
      return;
    }
}
