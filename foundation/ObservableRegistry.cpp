/*
 * Keeps one table of registered types and turns a "Type.Property" text into the observable behind
 * it. A type is entered first, then its properties are attached by short name; Resolve later walks
 * from type to instance to property getter, with a distinct error for each step that fails. Both
 * name maps share one TypeEntry, so a property added through the short name is also found through
 * the full one. Resolve asks for the instance and the observable anew on each call and keeps
 * neither.
 */
#include "foundation/ObservableRegistry.h"

#include "foundation/Exceptions.h"
#include "foundation/Observable.h"

namespace {

struct TypeEntry {
  std::string name;
  std::string fullName;
  std::function<void*()> instance;  // empty: the class has no Instance
  std::map<std::string, std::function<ObservableBase*(void*)>, std::less<>> properties;
};

struct Registry {
  std::map<std::string, std::shared_ptr<TypeEntry>, std::less<>> byName;
  std::map<std::string, std::shared_ptr<TypeEntry>, std::less<>> byFullName;
};

// Made on first use so that registrations from static initialisers are safe.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Null when neither map knows the name. The registry owns the entry, so the pointer lasts only
// until that type is unregistered or registered again.
const TypeEntry* Lookup(std::string_view typeName) {
  Registry& registry = TheRegistry();
  // The game's own short class names first, then fully qualified names.
  if (auto it = registry.byName.find(typeName); it != registry.byName.end()) return it->second.get();
  if (auto it = registry.byFullName.find(typeName); it != registry.byFullName.end()) return it->second.get();
  return nullptr;
}

}  // namespace

void ObservableRegistry::AddType(std::string name, std::string fullName, std::function<void*()> instance) {
  // Clears the old full name too, which may differ from the new one and would otherwise keep
  // resolving to the old entry. The new entry starts without properties.
  Unregister(name);
  auto entry = std::make_shared<TypeEntry>();
  entry->name = name;
  entry->fullName = fullName;
  entry->instance = std::move(instance);
  Registry& registry = TheRegistry();
  registry.byName[std::move(name)] = entry;
  registry.byFullName[std::move(fullName)] = entry;
}

void ObservableRegistry::RegisterWithoutInstance(std::string name, std::string fullName) {
  std::string full = fullName.empty() ? name : std::move(fullName);
  AddType(std::move(name), std::move(full), {});
}

void ObservableRegistry::Unregister(std::string_view name) {
  Registry& registry = TheRegistry();
  auto it = registry.byName.find(name);
  if (it == registry.byName.end()) return;
  // Goes first, because the full name is read from the entry that the short-name map leads to.
  registry.byFullName.erase(it->second->fullName);
  registry.byName.erase(it);
}

void ObservableRegistry::AddProperty(const std::string& typeName, std::string name,
                                     std::function<ObservableBase*(void*)> getter) {
  Registry& registry = TheRegistry();
  auto it = registry.byName.find(typeName);
  // An unknown type drops the getter without an error, so the type has to be registered before its
  // properties.
  if (it == registry.byName.end()) return;
  it->second->properties[std::move(name)] = std::move(getter);
}

ObservableRegistry::Resolved ObservableRegistry::Resolve(std::string_view parameter) {
  // Splits at the last dot, since full names contain dots themselves:
  // "Brindlewick.BWAudioManager.Volume" gives type "Brindlewick.BWAudioManager" and property
  // "Volume".
  const std::size_t dot = parameter.rfind('.');
  if (dot == std::string_view::npos)
    throw InvalidArgumentError("Parameter must be of the form (Type.Property)", "parameter");
  const std::string_view typeName = parameter.substr(0, dot);
  const std::string_view propertyName = parameter.substr(dot + 1);

  const TypeEntry* type = Lookup(typeName);
  if (!type) throw InvalidArgumentError("Type (" + std::string(typeName) + ") not defined", "parameter");
  // An empty function means the class never had an Instance; a null result below means it has none
  // at the moment.
  if (!type->instance)
    throw InvalidArgumentError("No public static property (Instance) found in (" + type->fullName + ")", "parameter");
  void* instance = type->instance();
  if (!instance) throw NullValueError("Property (Instance) in (" + type->fullName + ") was null");

  auto property = type->properties.find(propertyName);
  if (property == type->properties.end())
    throw InvalidArgumentError(
        "No public property (" + std::string(propertyName) + ") found in (" + type->fullName + ")", "parameter");
  ObservableBase* value = nullptr;
  try {
    value = property->second(instance);
  } catch (...) {
    throw BadCastError("Property (Instance) in (" + type->fullName + ") could not be cast to (" + type->fullName +
                       ")");
  }
  if (!value)
    throw NullValueError("Property (" + std::string(propertyName) + ") in (" + type->fullName + ") was null");
  return Resolved{value, std::string(propertyName), type->fullName};
}
