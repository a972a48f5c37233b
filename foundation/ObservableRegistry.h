#pragma once
// ObservableRegistry: how "Type.Property" texts find observables without run-time
// reflection. A class registers its name, how to reach its one instance (singletons
// do this by themselves through Instance()) and the observables it exposes:
//
//   ObservableRegistry::Register<PlayerManager>("PlayerManager")
//       .Property("PlayerCoins", &PlayerManager::playerCoins);
//
// Register once before any widget looks a name up: from the class's Initialize, or at
// start-up. Registering a name again replaces the earlier entry.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

class ObservableBase;

class ObservableRegistry {
 public:
  /// What Resolve found: the observable and the names that error messages quote.
  struct Resolved {
    ObservableBase* observable;
    std::string propertyName;
    std::string typeFullName;
  };

  /// Builder returned by Register: adds properties to one registered type.
  template <class C>
  class TypeRegistration {
   public:
    /// Exposes an observable under `name`. `getter` is a member pointer to an
    /// observable field, a member function returning one (by reference or pointer), or
    /// a function of C&; a null pointer result is allowed, and a getter that throws
    /// counts as an unreadable property.
    template <class F>
    requires std::is_invocable_v<F&, C&> TypeRegistration& Property(std::string name, F getter) {
      AddProperty(std::move(name), [getter](void* instance) -> ObservableBase* {
        using R = std::invoke_result_t<F&, C&>;
        if constexpr (std::is_pointer_v<std::remove_reference_t<R>>) {
          return std::invoke(getter, *static_cast<C*>(instance));
        } else {
          static_assert(std::is_lvalue_reference_v<R>, "an observable getter must return a reference or pointer");
          return &std::invoke(getter, *static_cast<C*>(instance));
        }
      });
      return *this;
    }

   private:
    friend class ObservableRegistry;
    explicit TypeRegistration(std::string typeName) : typeName_(std::move(typeName)) {}
    void AddProperty(std::string name, std::function<ObservableBase*(void*)> getter) {
      ObservableRegistry::AddProperty(typeName_, std::move(name), std::move(getter));
    }
    std::string typeName_;
  };

  /// Registers class C under `name` (and `fullName`, e.g. "Brindlewick.BWAudioManager",
  /// when it differs). A class with a static Instance() is reachable through it.
  template <class C>
  static TypeRegistration<C> Register(std::string name, std::string fullName = {}) {
    std::function<void*()> instance;
    if constexpr (requires { C::Instance(); }) {
      instance = []() -> void* { return static_cast<void*>(C::Instance()); };
    }
    AddType(name, fullName.empty() ? name : std::move(fullName), std::move(instance));
    return TypeRegistration<C>(std::move(name));
  }
  /// Registers a class without an Instance (Find then reports that it has none).
  static void RegisterWithoutInstance(std::string name, std::string fullName = {});
  /// Forgets a registered class (tests).
  static void Unregister(std::string_view name);

  /// Resolves "Type.Property" up to the observable itself; throws the errors Find
  /// documents for everything except the final type check.
  static Resolved Resolve(std::string_view parameter);

 private:
  static void AddType(std::string name, std::string fullName, std::function<void*()> instance);
  static void AddProperty(const std::string& typeName, std::string name, std::function<ObservableBase*(void*)> getter);
};
