/*
 * Keeps the tree of scene objects and runs the life of their components. An object is owned by its
 * parent's child list or, as a root, by its scene's root list, and moving it hands that one
 * pointer from list to list. Becoming active in the hierarchy brings Awake once and then OnEnable;
 * teardown brings OnDisable, then OnDestroy, and only then is memory freed. Hooks may change the
 * tree while it is being walked, so flags are set before each hook and checked again after it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Room for a few children from the first: pooled cars take a model and decorations in
// turn, and a list that grew one child at a time would allocate mid-run.
constexpr std::size_t ChildRoom = 6;

// Makes the room above only when the list is full anyway: room given ahead
// (ReserveChildren) is used as it is.
void MakeRoomForAChild(std::vector<std::unique_ptr<SceneObject>>& children) {
  // With 2 places reserved and both taken, a third child raises the room to 6; beyond 6 the vector
  // grows by itself.
  if (children.size() == children.capacity() && children.capacity() < ChildRoom) children.reserve(ChildRoom);
}
}  // namespace

SceneObject::SceneObject(std::string name) : transform_(*this) { SetName(std::move(name)); }

// Calls no OnDisable or OnDestroy itself: Teardown has to run first, as in DestroyImmediate.
SceneObject::~SceneObject() {
  // Components before children, so a component never outlives the objects it expects.
  components_.clear();
  children_.clear();
}

// ---------------------------------------------------------------------------------
// creation and destruction
// ---------------------------------------------------------------------------------

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
  std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
  SceneObject& ref = *object;
  if (parent) {
    ref.parent_ = parent;
    // The flag can simply be copied, as there are no components yet whose hooks would have to run.
    ref.activeInHierarchy_ = parent->activeInHierarchy_;
    MakeRoomForAChild(parent->children_);
    parent->children_.push_back(std::move(object));
  } else {
    Scene& scene = Engine::Current().ActiveScene();
    ref.scene_ = &scene;
    ref.activeInHierarchy_ = true;
    scene.roots_.push_back(std::move(object));
  }
  return ref;
}

SceneObject& SceneObject::CreateTemplate(std::string name, Builder builder, SceneObject* parent) {
  SceneObject& object = Create(std::move(name), parent);
  // Switched off before the builder runs, so the components it attaches do not wake.
  object.SetActive(false);
  object.builder_ = std::make_shared<const Builder>(std::move(builder));
  if (*object.builder_) (*object.builder_)(object);
  return object;
}

// Copies tag, layer, local transform and active flag, and gets components and children by running
// the original's builder again. Other changes made to the original since it was built are not
// carried over.
SceneObject& SceneObject::Instantiate(const SceneObject& original, SceneObject* parent) {
  SceneObject& copy = Create(original.Name() + "(Clone)", parent);
  copy.SetActive(false);  // build while inactive: Awake waits until the copy is complete
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.transform_.SetLocalPosition(original.transform_.LocalPosition());
  copy.transform_.SetLocalRotation(original.transform_.LocalRotation());
  copy.transform_.SetLocalScale(original.transform_.LocalScale());
  copy.builder_ = original.builder_;
  if (copy.builder_ && *copy.builder_) {
    (*copy.builder_)(copy);
  } else {
    Log::Error("Instantiate: " + original.Name() + " has no builder; the copy is empty");
  }
  // If this activates the copy, Awake and OnEnable run now over the finished tree; the copy of an
  // inactive template stays inactive.
  copy.SetActive(original.activeSelf_);
  return copy;
}

void SceneObject::MarkDestroyPending() {
  destroyPending_ = true;
  for (auto& c : components_) c->destroyPending_ = true;
  for (auto& child : children_) child->MarkDestroyPending();
}

void SceneObject::Destroy(SceneObject& object) {
  // Marking covers the whole subtree, so a second call, or one for a child of an object already
  // marked, queues nothing more.
  if (object.destroyPending_) return;
  object.MarkDestroyPending();
  Engine::Current().QueueDestroy(&object, nullptr);
}

void SceneObject::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  Engine::Current().QueueDestroy(nullptr, &component);
}

void SceneObject::DestroyImmediate(SceneObject& object) {
  // Marked first, so that a hook calling Destroy on this object does nothing. The hooks then run
  // while the object still hangs in its place, and it is detached and freed last.
  object.MarkDestroyPending();
  object.Teardown();
  std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
  owned.reset();
}

void SceneObject::Teardown() {
  // The whole subtree gets OnDisable before the first OnDestroy.
  if (activeInHierarchy_) PropagateActivation(false);
  // OnDestroy, parent before children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // A component that never woke gets no OnDestroy, and clearing the flag first keeps it to one
    // call.
    if (c.awoken_) {
      c.awoken_ = false;
      c.OnDestroy();
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Teardown();
}

// Hands ownership to the caller: dropping the result frees the object. The result is empty when no
// list holds it. Active state and transform are left for the caller to bring up to date.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
  std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (scene_) {
    list = &scene_->roots_;
  }
  std::unique_ptr<SceneObject> owned;
  if (list) {
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
    if (it != list->end()) {
      owned = std::move(*it);
      list->erase(it);
    }
  }
  parent_ = nullptr;
  scene_ = nullptr;
  return owned;
}

void SceneObject::RemoveComponent(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == &component; });
  if (it == components_.end()) return;
  // Taken out of the list before it is freed, so its destructor sees a list without it. No hooks
  // are called here.
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  owned.reset();
}

void SceneObject::DontDestroyOnLoad(SceneObject& object) {
  // Only roots belong to a scene, so naming a child keeps its entire tree.
  SceneObject& root = object.Root();
  Engine& engine = Engine::Current();
  if (root.scene_ == &engine.PersistentScene()) return;
  std::unique_ptr<SceneObject> owned = root.DetachFromOwner();
  if (!owned) return;
  root.scene_ = &engine.PersistentScene();
  engine.PersistentScene().roots_.push_back(std::move(owned));
}

// ---------------------------------------------------------------------------------
// activation
// ---------------------------------------------------------------------------------

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent only the object's own flag changes; the hooks wait until the parent
  // becomes active and reaches this child.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  const bool state = active && parentActive;
  if (state != activeInHierarchy_) PropagateActivation(state);
}

void SceneObject::PropagateActivation(bool active) {
  activeInHierarchy_ = active;
  Engine& engine = Engine::Current();
  if (active) {
    // Counted by index because a hook may attach components and move the list's storage. One
    // attached meanwhile is woken by Attach, and its flags make this loop pass over it.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (!activeInHierarchy_) return;  // a hook deactivated us
      Component& c = *components_[i];
      if (c.destroyPending_) continue;
      if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (!activeInHierarchy_) return;
      }
      if (c.enabled_ && !c.onEnableCalled_ && !c.destroyPending_) {
        c.onEnableCalled_ = true;
        c.OnEnable();
        engine.ComponentEnabled(c);
      }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
      if (!activeInHierarchy_) return;
      SceneObject& child = *children_[i];
      // Children switched off themselves stay off, and those a hook already activated are not done
      // twice.
      if (child.activeSelf_ && !child.activeInHierarchy_) child.PropagateActivation(true);
    }
  } else {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (activeInHierarchy_) return;  // a hook activated us again
      Component& c = *components_[i];
      // Only a component that had its OnEnable gets OnDisable, so the two stay paired.
      if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        ++c.disableCount_;
        engine.ComponentDisabled(c);
        c.OnDisable();
      }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
      if (activeInHierarchy_) return;
      SceneObject& child = *children_[i];
      if (child.activeInHierarchy_) child.PropagateActivation(false);
    }
  }
}

// ---------------------------------------------------------------------------------
// hierarchy
// ---------------------------------------------------------------------------------

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_ && (parent || scene_)) return;
  // Refuses a parent that is this object or lies below it; the return still does so where assert
  // is compiled out.
  for (SceneObject* p = parent; p; p = p->parent_) {
    assert(p != this && "SetParent would make an object its own ancestor");
    if (p == this) return;
  }
  // World pose and scene are read before detaching, while the old parent links still lead to them.
  const Vector3 worldPosition = transform_.Position();
  const Quaternion worldRotation = transform_.Rotation();
  Scene* scene = GetScene();
  std::unique_ptr<SceneObject> self = DetachFromOwner();
  if (!self) return;
  if (parent) {
    parent_ = parent;
    MakeRoomForAChild(parent->children_);
    parent->children_.push_back(std::move(self));
  } else {
    scene_ = scene ? scene : &Engine::Current().ActiveScene();
    scene_->roots_.push_back(std::move(self));
  }
  transform_.MarkDirty();
  // Position and rotation are restored, but world scale is not and may change with the new parent.
  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
  }
  // The new parent may differ in activity, so hooks run last, with the object already in its
  // place.
  const bool state = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
  if (state != activeInHierarchy_) PropagateActivation(state);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& child : children_)
    if (child->Name() == name) return child.get();
  return nullptr;
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

Scene* SceneObject::GetScene() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

std::size_t SceneObject::SiblingIndex() const {
  // An object without an owner falls back to its own children, where it is never found, giving 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list || list->empty()) return;
  const std::size_t from = SiblingIndex();
  if (index >= list->size()) index = list->size() - 1;
  if (from < index) {
    // In A B C D, moving A to index 2 gives B C A D: the ones between shift by one and keep their
    // order.
    std::rotate(list->begin() + from, list->begin() + from + 1, list->begin() + index + 1);
  } else if (from > index) {
    std::rotate(list->begin() + index, list->begin() + from, list->begin() + from + 1);
  }
}

// ---------------------------------------------------------------------------------
// components
// ---------------------------------------------------------------------------------

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  Engine& engine = Engine::Current();
  engine.OnComponentCreated(c);
  // Listed before Awake, so the hook already finds the component on its object. On an inactive
  // object Awake waits for activation.
  components_.push_back(std::move(component));
  if (!activeInHierarchy_) return;
  c.awoken_ = true;
  c.Awake();
  // Awake may have disabled or destroyed the component or switched the object off; if it went off
  // and on again, OnEnable has already run.
  if (activeInHierarchy_ && c.enabled_ && !c.onEnableCalled_ && !c.destroyPending_) {
    c.onEnableCalled_ = true;
    c.OnEnable();
    engine.ComponentEnabled(c);
  }
}

}  // namespace engine
