/*
 * Keeps one pooled template per name for the running engine. Register looks the name up first,
 * then builds the object under an inactive holder and records a handle to its Poolable. Because
 * handles are held rather than pointers, a destroyed template reads as null and its name can be
 * registered again.
 */
#include "world/WorldTemplates.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "foundation/BWLog.h"
#include "foundation/Poolable.h"

namespace {

struct TemplateRegistry : engine::Service {
  // Ordered by name so that anything walking the registry does so the same way each run.
  std::map<std::string, engine::Handle<Poolable>, std::less<>> templates;
  engine::Handle<engine::SceneObject> holder;
};

TemplateRegistry& Registry() { return engine::Engine::Current().GetService<TemplateRegistry>(); }

}  // namespace

Poolable* WorldTemplates::Find(std::string_view name) {
  TemplateRegistry& registry = Registry();
  auto it = registry.templates.find(name);
  return it == registry.templates.end() ? nullptr : it->second.Get();
}

engine::SceneObject& WorldTemplates::Holder() {
  TemplateRegistry& registry = Registry();
  // A null handle means no holder was made yet or the last one is gone; either way a new one is
  // built.
  if (engine::SceneObject* holder = registry.holder.Get()) return *holder;
  engine::SceneObject& holder = engine::SceneObject::Create("WorldTemplates");
  holder.SetActive(false);
  registry.holder = engine::Handle<engine::SceneObject>(&holder);
  return holder;
}

Poolable* WorldTemplates::Register(const std::string& name, engine::Builder builder) {
  if (Poolable* existing = Find(name)) return existing;
  // The name and builder are captured by value because this runs again for every later copy. The
  // hook comes second so that it sees the components the builder added.
  engine::Builder dressed = [name, builder = std::move(builder)](engine::SceneObject& object) {
    builder(object);
    WorldVisuals::Apply(object, name);
  };
  engine::SceneObject& object = engine::SceneObject::CreateTemplate(name, std::move(dressed), &Holder());
  Poolable* poolable = object.GetComponent<Poolable>();
  if (!poolable) {
    Brindlewick::BWLog::LogError("World template " + name + " has no Poolable; it cannot be pooled");
    engine::SceneObject::Destroy(object);
    return nullptr;
  }
  // Assignment, not insertion: the name may still map to a dead handle, which must be replaced.
  Registry().templates[name] = engine::Handle<Poolable>(poolable);
  return poolable;
}

std::size_t WorldTemplates::Count() {
  std::size_t count = 0;
  for (const auto& [name, handle] : Registry().templates) count += handle.Get() ? 1 : 0;
  return count;
}
