#pragma once
// Singleton<T>: a scene component of which exactly one instance is registered, reached
// through T::Instance(). T is the deriving class:
//
//   class Game : public Singleton<Game> {
//    protected:
//     void Initialize() override;  // set-up; Instance() is already this object
//   };
//
// Registration runs from Awake: the first instance registers and initializes; a later
// copy (for example from loading its scene again) removes itself, leaving its scene
// object in place. When the registered instance is destroyed, Deinitialize runs once and
// Instance() becomes null. A deriving class that overrides Awake or OnDestroy must call
// the base version.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

template <class T>
class Singleton : public engine::Component {
 public:
  /// The registered instance, or null before registration and after its destruction.
  static T* Instance() { return instance; }

  ~Singleton() override {
    // Normally cleared by OnDestroy; this covers an instance freed without it.
    if (instance == static_cast<engine::Component*>(this)) instance = nullptr;
  }

 protected:
  void Awake() override { Register(); }
  void OnDestroy() override {
    if (instance != static_cast<engine::Component*>(this)) return;
    Deinitialize();
    instance = nullptr;
  }

  /// Registers this instance (first one) or removes this duplicate component.
  virtual void Register() {
    if (instance == nullptr) {
      instance = static_cast<T*>(this);
      Initialize();
    } else if (instance != static_cast<engine::Component*>(this)) {
      engine::SceneObject::Destroy(*this);
    }
  }
  /// Called once, right after this object became Instance().
  virtual void Initialize() {}
  /// Called once before the registered instance goes away.
  virtual void Deinitialize() {}

 private:
  static inline T* instance = nullptr;
};

/// A Singleton whose whole object hierarchy survives scene changes (only the first
/// instance's; a duplicate is removed without being kept).
template <class T>
class PersistentSingleton : public Singleton<T> {
 protected:
  void Register() override {
    if (Singleton<T>::Instance() == nullptr) engine::SceneObject::DontDestroyOnLoad(this->GetSceneObject());
    Singleton<T>::Register();
  }
};
