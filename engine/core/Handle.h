#pragma once
// Handle<T>: a non-owning reference to a scene object or component that resolves to
// null once its target has been destroyed (generation check), never to a new occupant.
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  /// A handle to target (null gives an empty handle).
  Handle(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}

  /// The target, or null when it was destroyed or never set.
  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  /// Same target (by id, so two stale handles to one target stay equal).
  bool operator==(const Handle& other) const { return id_ == other.id_; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace engine
