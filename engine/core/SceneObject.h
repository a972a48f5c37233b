#pragma once
// SceneObject: a node of the scene tree with a name, tag, layer, active flag, a
// Transform and components.
//
// ---------------------------------------------------------------------------------
// The lifecycle contract (what the game relies on; tests/engine/core proves it):
//
//  * Active in hierarchy = active self and every ancestor active self.
//  * Awake runs once per component, the first time its object is active in the
//    hierarchy: at once when the component is added to such an object, otherwise when
//    the object (or an ancestor) is activated. OnEnable follows right after Awake when
//    the component is enabled, and again each time it becomes active and enabled.
//    Activating a subtree walks it depth first: an object's components in the order
//    they were added (Awake then OnEnable for each), then its children in order.
//  * OnDisable runs whenever an enabled, active component stops being so
//    (SetEnabled(false), deactivation of its object or an ancestor, destruction).
//    Deactivation walks the subtree depth first, parent before children. A
//    deactivated component's routines end (see Component::DisableCount).
//  * Start runs once, before the component's first per-frame step: at the beginning of
//    the update phase of the first frame that begins with the component active and
//    enabled. Components created or enabled during a frame start on the next one.
//  * Update, then LateUpdate, run every frame for active, enabled, started components,
//    in creation order. Only components that override them are stepped.
//  * No list changes while it is walked: components enabled during a walk join after
//    it, components disabled or destroyed during a walk are skipped from then on.
//  * Destroy is deferred to the end of the frame; a component or object marked for
//    destruction gets no further per-frame hooks. On destruction: OnDisable (if it
//    was enabled and active), then OnDestroy (if Awake ran), parent before children.
//    Handles to destroyed objects and components resolve to null.
//  * OnApplicationPause and OnApplicationFocus go to every awoken component of every
//    loaded scene, inactive ones included, in creation order.
//  * Objects marked with DontDestroyOnLoad survive scene changes.
//
// Frame order (Engine::Step): input, physics contacts, starts, Update, routines,
// tweens, animators, LateUpdate, cameras, render, end-of-frame routines, destroys,
// scene loading.
// ---------------------------------------------------------------------------------
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class SceneObject;

/// Fills a freshly made object with its components and children. A template keeps its
/// builder; copies are made by running it again.
using Builder = std::function<void(SceneObject&)>;

class SceneObject : public Object {
 public:
  ~SceneObject() override;

  // ---- creation ----
  /// A new active object under `parent`, or a root of the active scene when null.
  static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
  /// A new inactive template: an object made by `builder` that copies are made from.
  static SceneObject& CreateTemplate(std::string name, Builder builder, SceneObject* parent = nullptr);
  /// A copy of `original` (by its builder) under `parent`, named original + "(Clone)",
  /// with the original's local position, rotation, scale, tag, layer and active flag.
  static SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  /// Marks an object (and everything under it) for destruction at the end of the frame.
  static void Destroy(SceneObject& object);
  /// Marks one component for destruction at the end of the frame.
  static void Destroy(Component& component);
  /// Destroys at once, running OnDisable and OnDestroy now. Not for use while the
  /// object's own hooks are running.
  static void DestroyImmediate(SceneObject& object);
  /// Moves the object's topmost ancestor into the scene that survives scene changes.
  static void DontDestroyOnLoad(SceneObject& object);

  // ---- identity ----
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  bool IsDestroyPending() const { return destroyPending_; }
  /// The builder this object was made by (null for plain objects).
  const std::shared_ptr<const Builder>& GetBuilder() const { return builder_; }

  // ---- activation ----
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // ---- hierarchy ----
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  SceneObject* Parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world position and rotation are kept.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const { return children_.size(); }
  /// Room for `count` children, for an object that takes them in play (a pool's parent,
  /// a place things are moved to): adding them then takes nothing from the heap.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  SceneObject& Child(std::size_t index) const { return *children_[index]; }
  /// The direct child named `name`, or null.
  SceneObject* FindChild(std::string_view name) const;
  /// The topmost ancestor (this object for a root).
  SceneObject& Root();
  /// The scene that holds this object's root.
  Scene* GetScene() const;
  /// Position among its siblings (or among its scene's roots).
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);

  // ---- components ----
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
  }
  /// This object's or the first descendant's (depth first) component of type T.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  /// This object's or the nearest ancestor's component of type T.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  std::size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(std::size_t index) const { return *components_[index]; }

 private:
  friend class Engine;
  friend class Scene;
  explicit SceneObject(std::string name);

  void Attach(std::unique_ptr<Component> component);
  void PropagateActivation(bool active);
  void MarkDestroyPending();
  void Teardown();  // OnDisable/OnDestroy walk before freeing
  std::unique_ptr<SceneObject> DetachFromOwner();
  void RemoveComponent(Component& component);

  Transform transform_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<const Builder> builder_;
};

}  // namespace engine
