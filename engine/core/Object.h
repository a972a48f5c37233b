#pragma once
// Object: the common base of scene objects and components, with a generational id so
// that non-owning references (Handle<T>) resolve to null once the target is gone.
#include <cstdint>
#include <string>

namespace engine {

/// Identifies one object for its lifetime. A slot is reused only with a new generation.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0 is never issued: a default id resolves to nothing.
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// This object's id; stays valid (resolvable) until the object is freed.
  ObjectId Id() const { return id_; }
  /// The object's name.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// The live object with this id, or null when it has been freed.
  static Object* Resolve(ObjectId id);

 private:
  ObjectId id_;
  std::string name_;
};

namespace detail {
// The process's slot table as Resolve reads it (owned by Object.cpp; constant-initialised,
// so a handle resolved before any object exists finds nothing).
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};
extern const ObjectSlot* g_objectSlots;
extern std::uint32_t g_objectSlotCount;
}  // namespace detail

// Inline: every handle in the game resolves through here, many times a frame.
inline Object* Object::Resolve(ObjectId id) {
  if (id.generation == 0 || id.index >= detail::g_objectSlotCount) return nullptr;
  const detail::ObjectSlot& slot = detail::g_objectSlots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
