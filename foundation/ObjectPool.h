#pragma once
// ObjectPool: hands out inactive copies of template objects instead of creating new
// ones, and takes them back instead of destroying them. Pools are keyed by template
// and live with the running engine.
//
//   Pellet* pellet = ObjectPool::Spawn(pelletTemplate, position, root);
//   ...
//   ObjectPool::Despawn(pellet);
//
// Spawning from null or from a live copy returns null and does nothing; despawning null
// or a template returns null and does nothing. Despawning a copy twice is a caller
// error that hands it out twice later (CheckPool is the diagnostic).
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "foundation/Poolable.h"

namespace engine {
class SceneObject;
}

/// The inactive copies of one template, the last returned on top (at the back).
using PoolStack = std::vector<engine::Handle<Poolable>>;

class ObjectPool {
 public:
  /// An object for `templateObject` without activating it: a pooled copy re-attached
  /// under `parent` (keeping its world position), else a new copy under `parent`; the
  /// object itself when it is its own template; null for null or a non-template.
  static Poolable* Create(Poolable* templateObject, engine::SceneObject* parent);

  /// Create, then activate and call OnSpawn.
  static Poolable* Spawn(Poolable* templateObject, engine::SceneObject* parent = nullptr);
  /// Create, set the position relative to the parent, activate, OnSpawn.
  static Poolable* Spawn(Poolable* templateObject, const engine::Vector3& position,
                         engine::SceneObject* parent = nullptr);
  /// Create, set position and rotation relative to the parent, activate, OnSpawn.
  static Poolable* Spawn(Poolable* templateObject, const engine::Vector3& position, const engine::Quaternion& rotation,
                         engine::SceneObject* parent = nullptr);

  /// Typed forms: a copy has the same component type as its template.
  template <class T, class... Rest>
  requires(std::is_base_of_v<Poolable, T> && !std::is_same_v<T, Poolable>) static T* Spawn(T* templateObject,
                                                                                           Rest&&... rest) {
    return static_cast<T*>(Spawn(static_cast<Poolable*>(templateObject), std::forward<Rest>(rest)...));
  }

  /// Returns `item` to its template's pool (unless it is its own template),
  /// deactivates it and calls OnDespawn; returns its template, or null when `item` is
  /// null or a template.
  static Poolable* Despawn(Poolable* item);
  template <class T>
  requires(std::is_base_of_v<Poolable, T> && !std::is_same_v<T, Poolable>) static T* Despawn(T* item) {
    return static_cast<T*>(Despawn(static_cast<Poolable*>(item)));
  }

  /// The stack for `templateObject`, made empty on first request.
  static PoolStack& GetPool(Poolable* templateObject);
  /// Fills every loaded template's stack up to its prewarmAmount (inactive objects
  /// included; OnSpawn/OnDespawn are not called).
  static void PrewarmAll();
  /// Fills `templateObject`'s stack up to `count` inactive copies made under `parent`
  /// (where they will be spawned, so spawning them moves nothing); nothing for null or
  /// a non-template.
  static void Prewarm(Poolable* templateObject, int count, engine::SceneObject* parent = nullptr);
  /// Copies waiting in every stack (live and pending-destroy ones included).
  static std::size_t PooledCount();
  /// Destroys every pooled copy and empties the stacks.
  static void Clear();
  /// Renames a copy "Name(Clone)" to "Name (n)" with a running number per template.
  static void SetName(Poolable& item);
  /// Logs an error when `pool` already holds `item` (a double despawn).
  static void CheckPool(const PoolStack& pool, const Poolable& item);
};
