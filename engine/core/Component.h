#pragma once
// Component: behaviour attached to a scene object. The hooks and the order in which
// the engine calls them are the contract in engine/core/SceneObject.h.
#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Engine;

class Component : public Object {
 public:
  ~Component() override;

  /// The scene object that carries this component.
  SceneObject& GetSceneObject() const { return *owner_; }
  Transform& GetTransform() const;

  /// The component's own switch (a disabled component gets no per-frame hooks).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, its object active in the hierarchy, and not being destroyed.
  bool IsActiveAndEnabled() const;

  /// Counts how often this component was disabled; routines started before the last
  /// disable compare it and end themselves.
  std::uint32_t DisableCount() const { return disableCount_; }
  /// Creation serial number: the deterministic update order.
  std::uint64_t Serial() const { return serial_; }
  bool IsDestroyPending() const { return destroyPending_; }

  // ---- hooks (see engine/core/SceneObject.h for when each runs) ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  /// Per-frame step. Only components that override it are stepped.
  virtual void Update();
  /// Late per-frame step, after every Update, routine, tween and animator of the frame.
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  /// Two trigger colliders started to overlap; called on both objects' components.
  virtual void OnBeginContact(Collider& /*other*/) {}
  /// An animation event named `name` fired on this object; return true when handled.
  virtual bool OnAnimationEvent(std::string_view /*name*/) { return false; }

 protected:
  Component();

 private:
  friend class SceneObject;
  friend class Engine;

  SceneObject* owner_ = nullptr;
  std::uint64_t serial_ = 0;
  std::uint32_t disableCount_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  bool wantsUpdate_ = true;      // cleared the first time the base Update runs
  bool wantsLateUpdate_ = true;  // cleared the first time the base LateUpdate runs
  bool inUpdateList_ = false;
  bool inLateList_ = false;
  bool pendingAdd_ = false;
};

}  // namespace engine
