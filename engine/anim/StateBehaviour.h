#pragma once
// StateBehaviour: code attached by name to a state of an animator controller. Each
// Animator gets its own instances. Hooks run from the animator's step: OnStateEnter
// when the state is entered, OnStateUpdate on every step while it is current (after
// the pose and the events of that step), OnStateExit when it is left (before the next
// state's OnStateEnter).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Animator;

/// What a behaviour learns about its state.
struct AnimatorStateInfo {
  std::string_view name;
  float normalizedTime = 0.0f;  ///< 0 at the start, 1 at the end of one pass (grows with loops)
  float length = 0.0f;          ///< seconds of one pass at speed 1
  float speed = 1.0f;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

/// The registry of behaviours by name; controllers naming an unregistered behaviour
/// fail to load, so register before loading.
class StateBehaviours {
 public:
  using Factory = std::function<std::unique_ptr<StateBehaviour>()>;
  /// Registers (or replaces) the factory for `name`.
  static void Register(std::string name, Factory factory);
  static bool IsRegistered(std::string_view name);
  /// A new behaviour, or null for an unknown name.
  static std::unique_ptr<StateBehaviour> Create(std::string_view name);
  /// Registers T under `name`.
  template <class T>
  static void Register(std::string name) {
    Register(std::move(name), [] { return std::unique_ptr<StateBehaviour>(std::make_unique<T>()); });
  }
};

}  // namespace engine
