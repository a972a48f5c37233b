#pragma once
// AnimatorController: the shared, read-only state machine an Animator plays. Loaded
// from JSON by AnimatorControllers (the format is documented in
// assets/animations/README.md); every name in it has been checked at load time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;  ///< also a trigger's starting state
};

enum class AnimatorConditionMode { True, False, Greater, Less, Equals, NotEqual, Trigger };

struct AnimatorCondition {
  int parameter = 0;  ///< index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  static constexpr int AnyState = -1;
  int from = AnyState;  ///< state index, or AnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  ///< all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;  ///< normalized time of the source state
  /// Parsed and kept, but a transition is a hard switch: the target state starts at
  /// once from its beginning.
  float duration = 0.0f;
  bool canTransitionToSelf = false;  ///< for Any State transitions
};

struct AnimatorState {
  std::string name;
  int clip = -1;  ///< index into the controller's clips, or -1 (an empty state lasts 1 s)
  float speed = 1.0f;
  bool loop = false;
  std::vector<std::string> behaviours;  ///< registered StateBehaviour names
  std::vector<int> transitions;         ///< outgoing transitions, in priority order
};

class AnimatorController {
 public:
  std::string source;  ///< the file it came from (for messages)
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;  ///< checked before the current state's own
  std::vector<AnimationClip> clips;
  int defaultState = -1;

  /// Index of the parameter / state named `name`, or -1.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  /// The clip named `name`, or null.
  const AnimationClip* FindClip(std::string_view name) const;
};

/// Loads and caches controllers.
class AnimatorControllers {
 public:
  /// The controller at `path` (relative to the assets folder, "animations/Panel.json"),
  /// loaded once and cached. A broken file gives one error line naming the file and the
  /// problem (line and column for syntax errors) and null; the failure is cached too.
  static std::shared_ptr<const AnimatorController> Load(std::string_view path);
  /// A controller from JSON text; `source` names it in error lines. Not cached.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string_view source);
  /// Forgets every cached controller (tests, asset reloads).
  static void ClearCache();
};

}  // namespace engine
