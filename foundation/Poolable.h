#pragma once
// Poolable: marks a scene object as a pooled copy of a template (see ObjectPool). A
// template's Template() is null; a copy's is its template; an object that is its own
// template (the player's car) is reused in place and never pooled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Poolable : public engine::Component {
 public:
  /// How many inactive copies of this template the pool holds after PrewarmAll; data of
  /// each template (set by its builder).
  int prewarmAmount = 0;

  /// The template this object was made from; null on a template, this on an object
  /// that is its own template.
  Poolable* Template() const { return template_.Get(); }
  void SetTemplate(Poolable* templateObject) { template_ = engine::Handle<Poolable>(templateObject); }
  /// The preferred number of ready copies.
  int PrewarmAmount() const { return prewarmAmount; }

  /// Called after a spawn has activated the object.
  virtual void OnSpawn() {}
  /// Called after a despawn has deactivated the object.
  virtual void OnDespawn() {}

 private:
  friend class ObjectPool;
  engine::Handle<Poolable> template_;
  // On a template: its stack of inactive copies, found once (the stack lives as long as
  // the engine that holds this template).
  std::vector<engine::Handle<Poolable>>* pool_ = nullptr;
};
