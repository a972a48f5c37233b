#pragma once
// Animator: plays an animator controller on its object. Every frame (after the tweens)
// it advances the current state's clock, poses the object from the state's clip,
// fires the clip's animation events that the clock passed, runs the state's
// behaviours and takes at most one transition (a hard switch).
//
// Events go to the components of the animator's own object, in order, until one's
// OnAnimationEvent returns true; each fires once per pass of the clip, also when a
// long frame passes several. Without a controller the animator does nothing. When
// the animator is disabled and enabled again it restarts from the default state with
// the parameters' defaults (unless SetKeepStateOnDisable(true)).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class AnimatedProperties;
class SceneObject;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // ---- controller ----
  /// Plays `controller` from its default state (null: the animator stops animating).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  // ---- parameters (an unknown name or a wrong type logs a warning and does nothing) ----
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  /// Sets the trigger; it stays set until a transition consumes it or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  /// Is the trigger set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const;

  // ---- states ----
  /// Switches to the state at once (its behaviours see exit/enter), at `normalizedTime`.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  /// The current state's name ("" without a controller).
  std::string_view CurrentStateName() const;
  /// Normalized time of the current state (1 per pass; keeps growing while looping).
  float CurrentNormalizedTime() const;
  AnimatorStateInfo CurrentStateInfo() const;
  bool HasState(std::string_view stateName) const;

  // ---- playback ----
  /// Multiplies every state's speed.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  /// Normal follows the game's time scale; UnscaledTime runs while the game is paused.
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }
  /// Advances by `deltaSeconds` now (the frame's step calls it; tests may too).
  void Step(float deltaSeconds);

  /// Poses `root` (and the descendants its tracks name) as `clip` stands at `time`
  /// seconds, without playing anything.
  static void SampleClip(SceneObject& root, const AnimationClip& clip, float time);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float number = 0.0f;  // float and int parameters
    bool flag = false;    // bool and trigger parameters
  };
  struct TrackBinding {
    Handle<SceneObject> object;
    Handle<Component> component;            // the channel's owner, for Float tracks
    AnimatedProperties* channel = nullptr;  // valid while `component` resolves
    int eulerGroup = -1;
    bool resolved = false;
    bool missing = false;  // warned once; never retried
  };
  struct EulerGroup {
    Handle<SceneObject> object;
    Vector3 angles{0.0f};
  };
  struct ClipBinding {
    bool built = false;
    std::vector<TrackBinding> tracks;
    std::vector<EulerGroup> eulerGroups;
  };

  void Reset();
  void EnterState(int state, float normalizedTime, bool callExit);
  void Pose(const AnimationClip& clip, float time);
  static void ApplyClip(SceneObject& root, const AnimationClip& clip, float time, ClipBinding& binding);
  void FireEvents(const AnimationClip& clip, float from, float to, bool loop);
  bool TransitionReady(const AnimatorTransition& t) const;
  bool TryTransitions();
  int Parameter(std::string_view name, AnimatorParameterType type, const char* operation) const;
  float ClipLength(int state) const;
  AnimatorStateInfo InfoOf(int state) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;  // per state
  std::vector<ClipBinding> bindings_;                                     // per clip
  int state_ = -1;
  float stateTime_ = 0.0f;  // seconds of the state's clock (speed applied)
  float normalized_ = 0.0f;
  float previousNormalized_ = 0.0f;
  bool enterPending_ = false;  // the default state's OnStateEnter waits for the first step
  bool firstStep_ = true;      // events at the very start fire on the first step
  unsigned stateSerial_ = 0;   // changes with every state switch
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable_ = false;
  bool resetOnEnable_ = false;
  bool registered_ = false;
};

}  // namespace engine
