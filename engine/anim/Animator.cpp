/*
 * Runs a state machine step by step and writes the current state's clip onto scene objects.
 * SetController sizes the per-state and per-clip tables and Reset fills the parameter values, so
 * both come before a step has anything to play. Transitions and Play both change state through
 * EnterState. Behaviours and components are called in the middle of this work and may switch state
 * themselves, so the loops around those calls compare stateSerial_ with the value they began with
 * and stop once it has moved. Posing goes through ApplyClip, which caches its object lookups in
 * one binding per clip.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Events and exit times exactly at the point a state starts from count as passed on
// its first step.
constexpr float JustBefore = 1e-5f;
// A frame that runs through more passes of a looping clip than this fires the events
// of the last ones only.
constexpr int MaxPassesPerStep = 64;

// Takes one child name per turn: "Door/Left" looks up Door under the root, then Left under Door.
// An empty path returns the root itself, and a null from FindChild ends the walk and is returned.
SceneObject* FindPath(SceneObject& root, std::string_view path) {
  SceneObject* current = &root;
  while (current && !path.empty()) {
    const std::size_t slash = path.find('/');
    current = current->FindChild(path.substr(0, slash));
    // Without a slash the substr above took the whole rest, so the path is emptied here to end the
    // loop.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current;
}

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

Animator::Animator() = default;

// registered_ is true only between the Add in OnEnable and the Remove in OnDisable, so this covers
// an animator destroyed without being disabled first. The engine is asked for only while it still
// exists.
Animator::~Animator() {
  if (registered_ && Engine::Exists()) Engine::Current().GetService<AnimatorSystem>().Remove(*this);
}

// ---------------------------------------------------------------------------------
// controller and lifecycle
// ---------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Behaviours and bindings are indexed by the old controller's states and clips, so they must go
  // with it.
  behaviours_.clear();
  bindings_.clear();
  // With a null controller state_ stays at -1, which Step and InfoOf treat as nothing to play.
  state_ = -1;
  if (!controller_) return;
  behaviours_.resize(controller_->states.size());
  for (std::size_t s = 0; s < controller_->states.size(); ++s)
    for (const std::string& name : controller_->states[s].behaviours)
      if (auto b = StateBehaviours::Create(name)) behaviours_[s].push_back(std::move(b));
  // Each clip's binding gets its room now: the first play of a clip (a button's first
  // press, a screen's first showing) then only looks its objects up.
  bindings_.resize(controller_->clips.size());
  for (std::size_t c = 0; c < bindings_.size(); ++c) {
    const std::size_t tracks = controller_->clips[c].tracks.size();
    bindings_[c].tracks.resize(tracks);
    // ApplyClip adds at most one group per track, so with this reserve its push_back never has to
    // reallocate during play.
    bindings_[c].eulerGroups.reserve(tracks);
  }
  Reset();
}

// Needs a controller. Calls no behaviour and leaves the pose alone: the default state's
// OnStateEnter is left to the next Step through enterPending_, and no OnStateExit is sent for the
// state that is dropped.
void Animator::Reset() {
  values_.assign(controller_->parameters.size(), Value{});
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const AnimatorParameter& p = controller_->parameters[i];
    values_[i].flag = p.defaultBool;
    // Int parameters share the float field: a default of 3 is kept as 3.0, and GetInteger casts it
    // back.
    values_[i].number = p.type == AnimatorParameterType::Int ? static_cast<float>(p.defaultInt) : p.defaultFloat;
  }
  // Counts as a state switch, so a Step or EnterState that is in the middle of its callbacks stops
  // when they return.
  ++stateSerial_;
  state_ = controller_->defaultState;
  stateTime_ = 0.0f;
  normalized_ = 0.0f;
  previousNormalized_ = 0.0f;
  firstStep_ = true;
  // A controller without states has defaultState -1, so there is nothing to enter.
  enterPending_ = state_ >= 0;
}

void Animator::OnEnable() {
  if (!registered_) {
    Engine::Current().GetService<AnimatorSystem>().Add(*this);
    registered_ = true;
  }
  // The reset waits for the enable instead of running in OnDisable, so state and parameters can
  // still be read while disabled. Parameters set in the meantime are overwritten by the defaults
  // here.
  if (resetOnEnable_ && controller_) Reset();
  resetOnEnable_ = false;
}

void Animator::OnDisable() {
  if (registered_) {
    Engine::Current().GetService<AnimatorSystem>().Remove(*this);
    registered_ = false;
  }
  resetOnEnable_ = !keepStateOnDisable_;
}

// ---------------------------------------------------------------------------------
// parameters
// ---------------------------------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* operation) const {
  // The lookup behind all parameter setters and getters gives an index into values_ or -1; on -1
  // setters do nothing and getters return false or 0. A missing controller is not warned about,
  // unlike a wrong name or type.
  if (!controller_) return -1;
  const int index = controller_->FindParameter(name);
  if (index < 0) {
    Log::Warning("Animator on " + GetSceneObject().Name() + ": " + operation + ": parameter \"" + std::string(name) +
                 "\" does not exist in " + controller_->source);
    return -1;
  }
  const AnimatorParameterType actual = controller_->parameters[index].type;
  // Types must match exactly: SetBool on a trigger is refused, although both are kept in
  // Value::flag.
  if (actual != type) {
    Log::Warning("Animator on " + GetSceneObject().Name() + ": " + operation + ": parameter \"" + std::string(name) +
                 "\" is a " + TypeName(actual) + ", not a " + TypeName(type));
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[i].flag = value;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[i].flag;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
    values_[i].number = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? static_cast<int>(values_[i].number) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) values_[i].number = value;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i].number : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[i].flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i].flag = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Trigger, "IsTriggerSet");
  return i >= 0 && values_[i].flag;
}

// ---------------------------------------------------------------------------------
// states
// ---------------------------------------------------------------------------------

float Animator::ClipLength(int state) const {
  // Step divides by this result, so it must not be 0; TimingLength and the 1.0 for an empty state
  // see to that.
  const int clip = controller_->states[state].clip;
  return clip >= 0 ? controller_->clips[clip].TimingLength() : 1.0f;
}

AnimatorStateInfo Animator::InfoOf(int state) const {
  AnimatorStateInfo info;
  if (!controller_ || state < 0) return info;
  const AnimatorState& s = controller_->states[state];
  info.name = s.name;
  // The clock belongs to the current state, so any other index reports 0. EnterState therefore
  // asks for the old state's info before it changes state_.
  info.normalizedTime = state == state_ ? normalized_ : 0.0f;
  info.length = ClipLength(state);
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::CurrentStateInfo() const { return InfoOf(state_); }

std::string_view Animator::CurrentStateName() const {
  return controller_ && state_ >= 0 ? std::string_view(controller_->states[state_].name) : std::string_view();
}

float Animator::CurrentNormalizedTime() const { return normalized_; }

bool Animator::HasState(std::string_view stateName) const {
  return controller_ && controller_->FindState(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!controller_) return;
  const int state = controller_->FindState(stateName);
  if (state < 0) {
    Log::Warning("Animator on " + GetSceneObject().Name() + ": Play: state \"" + std::string(stateName) +
                 "\" does not exist in " + controller_->source);
    return;
  }
  // While enterPending_ is set the default state's behaviours have not seen OnStateEnter, so they
  // must not get an OnStateExit either.
  EnterState(state, normalizedTime, !enterPending_);
}

// A behaviour may call Play from its exit or enter callback. That nested call raises stateSerial_
// and completes its own switch, so this outer one has to return without touching state_ again.
void Animator::EnterState(int state, float normalizedTime, bool callExit) {
  const unsigned serial = ++stateSerial_;
  if (callExit && state_ >= 0) {
    const AnimatorStateInfo info = InfoOf(state_);
    for (auto& b : behaviours_[state_]) {
      b->OnStateExit(*this, info);
      if (stateSerial_ != serial) return;  // the behaviour switched state itself
    }
  }
  enterPending_ = false;
  state_ = state;
  normalized_ = normalizedTime;
  previousNormalized_ = normalizedTime;
  // Step continues from seconds, so the start is converted: 0.5 in a 4 s clip sets the clock to 2
  // s.
  stateTime_ = normalizedTime * ClipLength(state);
  firstStep_ = true;
  const AnimatorState& s = controller_->states[state];
  if (s.clip >= 0) {
    const AnimationClip& clip = controller_->clips[s.clip];
    // Posed at once, so the object shows the new state without waiting for a Step. With the clock
    // at 5 s, a looping 2 s clip is posed at 1 s and a non-looping one at its end, 2 s.
    // TimingLength keeps the divisor of fmod above 0.
    Pose(clip, s.loop ? std::fmod(stateTime_, clip.TimingLength()) : std::min(stateTime_, clip.length));
  }
  const AnimatorStateInfo info = InfoOf(state);
  for (auto& b : behaviours_[state]) {
    b->OnStateEnter(*this, info);
    if (stateSerial_ != serial) return;
  }
}

// ---------------------------------------------------------------------------------
// the step
// ---------------------------------------------------------------------------------

void Animator::Step(float deltaSeconds) {
  if (!controller_ || state_ < 0) return;
  // The callbacks below can call Play or disable the object. After each of them the step goes on
  // only if this serial still stands and the animator is still active.
  const unsigned serial = stateSerial_;
  if (enterPending_) {
    // Cleared before the callbacks, so that a Play made from OnStateEnter does send this state its
    // OnStateExit.
    enterPending_ = false;
    const AnimatorStateInfo info = InfoOf(state_);
    for (auto& b : behaviours_[state_]) {
      b->OnStateEnter(*this, info);
      if (stateSerial_ != serial || !IsActiveAndEnabled()) return;
    }
  }

  const AnimatorState& s = controller_->states[state_];
  // FireEvents leaves out the start of its range, so an event at 0 would be lost on a first step
  // from 0 to 0.1. Starting at -0.00001 brings it in.
  previousNormalized_ = firstStep_ ? normalized_ - JustBefore : normalized_;
  firstStep_ = false;
  stateTime_ += deltaSeconds * s.speed * speed_;
  // A 0.5 s step at state speed 2 and animator speed 1 adds 1 s to the clock, which is 0.25 of a 4
  // s clip.
  normalized_ = stateTime_ / ClipLength(state_);

  if (s.clip >= 0) {
    const AnimationClip& clip = controller_->clips[s.clip];
    // The clamp holds a finished clip at its end, and at its start when a negative speed takes the
    // clock below 0. Only the pose is clamped; normalized_ runs on, so exit times above 1 can
    // still be reached.
    Pose(clip, s.loop ? std::fmod(stateTime_, clip.TimingLength()) : std::clamp(stateTime_, 0.0f, clip.length));
    // Posing can itself stop the animator: an Active track with an empty path may switch off the
    // animator's own object.
    if (stateSerial_ != serial || !IsActiveAndEnabled()) return;
    FireEvents(clip, previousNormalized_, normalized_, s.loop);
    if (stateSerial_ != serial || !IsActiveAndEnabled()) return;
  }

  if (!behaviours_[state_].empty()) {
    const AnimatorStateInfo info = InfoOf(state_);
    for (auto& b : behaviours_[state_]) {
      b->OnStateUpdate(*this, info);
      if (stateSerial_ != serial || !IsActiveAndEnabled()) return;
    }
  }
  // Last, so that transitions see the parameters as this step's events and behaviours left them.
  TryTransitions();
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool loop) {
  // A clock that stands still or runs backwards fires nothing.
  if (clip.events.empty() || !(to > from)) return;
  const unsigned serial = stateSerial_;
  // The first step may start just below 0, which floor turns into pass -1; max brings it back to
  // 0.
  int firstPass = std::max(0, static_cast<int>(std::floor(from)));
  // Without looping there is only pass 0. Once from has reached 1, firstPass is above it and the
  // loop below does not run.
  const int lastPass = loop ? static_cast<int>(std::floor(to)) : 0;
  // With to at 100.5 the last pass is 100 and the first becomes 37, which leaves 64 passes.
  firstPass = std::max(firstPass, lastPass - MaxPassesPerStep + 1);
  SceneObject& object = GetSceneObject();
  for (int pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationEvent& event : clip.events) {
      const float at = static_cast<float>(pass) + event.normalizedTime;
      // The start is excluded and the end included, so an event on the border of two steps fires
      // in the earlier one only. From 0.9 to 2.1, an event at 0.5 is tried at 0.5, 1.5 and 2.5 and
      // fires once, at 1.5.
      if (!(from < at && at <= to)) continue;
      bool handled = false;
      // The count is asked for again on every turn, so the index stays within range if a handler
      // changes the component list.
      for (std::size_t i = 0; i < object.ComponentCount() && !handled; ++i) {
        Component& c = object.ComponentAt(i);
        if (c.IsDestroyPending()) continue;
        handled = c.OnAnimationEvent(event.name);
        if (stateSerial_ != serial || !IsActiveAndEnabled()) return;
      }
      if (!handled)
        Log::Warning("Animator on " + object.Name() + ": no component handled the animation event \"" + event.name +
                     "\" of clip \"" + clip.name + "\"");
    }
  }
}

// Only tests and changes nothing. Triggers are cleared in TryTransitions once a transition is
// chosen, so one that fails on another condition leaves its trigger set.
bool Animator::TransitionReady(const AnimatorTransition& t) const {
  if (t.hasExitTime) {
    const float e = t.exitTime;
    // From 1 up the exit time is a threshold that stays met, so a finished state can still leave
    // later, when a condition turns true.
    if (e >= 1.0f) {
      if (normalized_ < e) return false;
    } else {
      // Below 1 the exit point comes round once per pass: it must be passed this step.
      const float pass = std::floor(normalized_ - e);
      // With e at 0.75 and a step from 1.7 to 1.8, pass is 1 and the point 1.75 lies after 1.7, so
      // it was passed. On the next step, from 1.8 to 1.9, 1.75 is no longer after the start and
      // the answer is no. A negative pass means the point has not been reached even once.
      if (pass < 0.0f || !(e + pass > previousNormalized_)) return false;
    }
  }
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[c.parameter];
    switch (c.mode) {
      case AnimatorConditionMode::True:
      case AnimatorConditionMode::Trigger:
        if (!v.flag) return false;
        break;
      case AnimatorConditionMode::False:
        if (v.flag) return false;
        break;
      case AnimatorConditionMode::Greater:
        if (!(v.number > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(v.number < c.threshold)) return false;
        break;
      case AnimatorConditionMode::Equals:
        // The loader allows Equals and NotEqual for int parameters only, whose number is already
        // whole. The threshold may have a fraction and is rounded, 2.6 to 3.
        if (static_cast<int>(v.number) != static_cast<int>(std::lround(c.threshold))) return false;
        break;
      case AnimatorConditionMode::NotEqual:
        if (static_cast<int>(v.number) == static_cast<int>(std::lround(c.threshold))) return false;
        break;
    }
  }
  return true;
}

bool Animator::TryTransitions() {
  const AnimatorTransition* chosen = nullptr;
  for (int index : controller_->anyStateTransitions) {
    const AnimatorTransition& t = controller_->transitions[index];
    // Without this test, an Any State transition whose condition stays true would enter its own
    // target again on every step.
    if (t.to == state_ && !t.canTransitionToSelf) continue;
    if (TransitionReady(t)) {
      chosen = &t;
      break;
    }
  }
  if (!chosen) {
    for (int index : controller_->states[state_].transitions) {
      const AnimatorTransition& t = controller_->transitions[index];
      if (TransitionReady(t)) {
        chosen = &t;
        break;
      }
    }
  }
  if (!chosen) return false;
  // Only the chosen transition's triggers are consumed, and before EnterState, so a trigger that a
  // behaviour sets during the switch survives.
  for (const AnimatorCondition& c : chosen->conditions)
    if (c.mode == AnimatorConditionMode::Trigger) values_[c.parameter].flag = false;
  EnterState(chosen->to, 0.0f, true);
  return true;
}

// ---------------------------------------------------------------------------------
// posing
// ---------------------------------------------------------------------------------

void Animator::Pose(const AnimationClip& clip, float time) {
  // The clip must be an element of the controller's own clips vector: its offset there is the
  // index of its binding.
  ClipBinding& binding = bindings_[&clip - controller_->clips.data()];
  SceneObject& root = GetSceneObject();
  ApplyClip(root, clip, time, binding);
}

void Animator::SampleClip(SceneObject& root, const AnimationClip& clip, float time) {
  // The binding lasts for this call only, so every call looks the paths up again and repeats the
  // warnings for missing ones. No controller is needed.
  ClipBinding binding;
  ApplyClip(root, clip, time, binding);
}

// After the first-use lookup this reads the present euler angles, evaluates the tracks, then
// writes the angles back. An axis without a track thus keeps the value it had.
void Animator::ApplyClip(SceneObject& root, const AnimationClip& clip, float time, ClipBinding& binding) {
  if (!binding.built) {
    // Resolved once per clip and object: paths, euler groups. Channels bind on first use.
    binding.built = true;
    // Changes nothing for bindings sized by SetController; the empty one from SampleClip gets its
    // room here.
    binding.tracks.resize(clip.tracks.size());
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
      const AnimationTrack& track = clip.tracks[i];
      TrackBinding& tb = binding.tracks[i];
      SceneObject* target = FindPath(root, track.path);
      if (!target) {
        tb.missing = true;
        Log::Warning("Animation clip \"" + clip.name + "\" on " + root.Name() + ": no object at path \"" + track.path +
                     "\"");
        continue;
      }
      tb.object = target;
      // This range test and the subtractions further down rely on the X, Y and Z enumerators
      // standing side by side in that order.
      if (track.property >= AnimatedProperty::LocalEulerX && track.property <= AnimatedProperty::LocalEulerZ) {
        auto group = std::find_if(binding.eulerGroups.begin(), binding.eulerGroups.end(),
                                  [&](const EulerGroup& g) { return g.object == Handle<SceneObject>(target); });
        if (group == binding.eulerGroups.end()) {
          binding.eulerGroups.push_back(EulerGroup{target, Vector3(0.0f)});
          group = binding.eulerGroups.end() - 1;
        }
        tb.eulerGroup = static_cast<int>(group - binding.eulerGroups.begin());
      }
    }
  }

  // Rotations are written once per object after every axis of it has been sampled.
  for (EulerGroup& g : binding.eulerGroups)
    if (SceneObject* o = g.object.Get()) g.angles = o->GetTransform().LocalEulerAngles();

  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    TrackBinding& tb = binding.tracks[i];
    if (tb.missing) continue;
    SceneObject* target = tb.object.Get();
    if (!target) continue;
    const float value = track.Evaluate(time);
    Transform& t = target->GetTransform();
    switch (track.property) {
      case AnimatedProperty::LocalPositionX:
      case AnimatedProperty::LocalPositionY:
      case AnimatedProperty::LocalPositionZ: {
        Vector3 p = t.LocalPosition();
        // LocalPositionY minus LocalPositionX is 1, so a Y track replaces p[1] and leaves the
        // other two axes as they are.
        p[static_cast<int>(track.property) - static_cast<int>(AnimatedProperty::LocalPositionX)] = value;
        t.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::LocalEulerX:
      case AnimatedProperty::LocalEulerY:
      case AnimatedProperty::LocalEulerZ:
        binding.eulerGroups[tb.eulerGroup]
            .angles[static_cast<int>(track.property) - static_cast<int>(AnimatedProperty::LocalEulerX)] = value;
        break;
      case AnimatedProperty::LocalScaleX:
      case AnimatedProperty::LocalScaleY:
      case AnimatedProperty::LocalScaleZ: {
        Vector3 s = t.LocalScale();
        s[static_cast<int>(track.property) - static_cast<int>(AnimatedProperty::LocalScaleX)] = value;
        t.SetLocalScale(s);
        break;
      }
      case AnimatedProperty::Active: {
        const bool active = value >= 0.5f;
        // This runs on every step, so SetActive is called only when the flag really changes.
        if (target->ActiveSelf() != active) target->SetActive(active);
        break;
      }
      case AnimatedProperty::Float: {
        // The handle is tested first because channel is a raw pointer into that component and is
        // good only while the handle resolves.
        if (tb.component) {
          tb.channel->SetAnimatedFloat(track.channel, value);
          break;
        }
        if (tb.resolved) break;  // its component is gone
        // First use: the first component that accepts the channel keeps it.
        for (std::size_t c = 0; c < target->ComponentCount(); ++c) {
          Component& component = target->ComponentAt(c);
          auto* channel = dynamic_cast<AnimatedProperties*>(&component);
          // The offer already writes the value, so the first use needs no second call.
          if (channel && !component.IsDestroyPending() && channel->SetAnimatedFloat(track.channel, value)) {
            tb.component = &component;
            tb.channel = channel;
            break;
          }
        }
        tb.resolved = true;
        if (!tb.component) {
          tb.missing = true;
          Log::Warning("Animation clip \"" + clip.name + "\": no component of " + target->Name() + " animates \"" +
                       track.channel + "\"");
        }
        break;
      }
    }
  }

  for (EulerGroup& g : binding.eulerGroups)
    if (SceneObject* o = g.object.Get()) o->GetTransform().SetLocalEulerAngles(g.angles);
}

}  // namespace engine
