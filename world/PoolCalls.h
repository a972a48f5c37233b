#pragma once
// Spawning through the pool's untyped overloads. Calling ObjectPool::Spawn with a
// temporary position picks its typed template, which for a plain Poolable calls itself
// again; these helpers bind the untyped operations directly.
#include "engine/core/Math.h"
#include "foundation/ObjectPool.h"

namespace pool_calls {

inline Poolable* SpawnAt(Poolable* templateObject, const engine::Vector3& position, engine::SceneObject* parent) {
  using Fn = Poolable* (*)(Poolable*, const engine::Vector3&, engine::SceneObject*);
  return static_cast<Fn>(&ObjectPool::Spawn)(templateObject, position, parent);
}

inline Poolable* SpawnAt(Poolable* templateObject, const engine::Vector3& position, const engine::Quaternion& rotation,
                         engine::SceneObject* parent) {
  using Fn = Poolable* (*)(Poolable*, const engine::Vector3&, const engine::Quaternion&, engine::SceneObject*);
  return static_cast<Fn>(&ObjectPool::Spawn)(templateObject, position, rotation, parent);
}

inline Poolable* Despawn(Poolable* item) {
  using Fn = Poolable* (*)(Poolable*);
  return static_cast<Fn>(&ObjectPool::Despawn)(item);
}

}  // namespace pool_calls
