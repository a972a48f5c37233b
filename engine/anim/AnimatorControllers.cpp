// Loading animator controllers from JSON (the format: assets/animations/README.md).
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace engine {

using nlohmann::json;

// Searches whatever has been added so far, so the loader also uses it to find duplicates and to
// turn names in conditions into indices.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Names must match exactly, upper and lower case included. The loader rejects duplicates, so in a
// loaded controller the first match is the only one.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The result points into the clips vector and goes stale when that grows. ParseStates turns it
// into an index after the last clip has been added.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
  for (const AnimationClip& clip : clips)
    if (clip.name == name) return &clip;
  return nullptr;
}

namespace {

// Thrown inside the loader only; becomes the one error line.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Ends the load from any depth: Parse catches the LoadError, logs it and returns null. Because
// this never returns, callers can use a value right after its check.
[[noreturn]] void Fail(const std::string& message) { throw LoadError(message); }

// A misspelt key would otherwise be ignored and its default used without a word.
void CheckKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& where) {
  // Callers make sure that they pass an object, since key() works on object members only. A state
  // with the key "looop" stops the load with a message that lists the five keys a state may have.
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* key : allowed) known = known || it.key() == key;
    if (known) continue;
    std::string list;
    for (const char* key : allowed) list += std::string(list.empty() ? "" : ", ") + key;
    Fail(where + " has unknown key \"" + it.key() + "\" (known: " + list + ")");
  }
}

// For required keys. The reference points into the parsed document and lasts as long as that does.
// A key that holds null counts as present and is left to the caller's type check.
const json& Member(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) Fail(where + " has no \"" + key + "\"");
  return *it;
}

std::string String(const json& object, const char* key, const std::string& where) {
  const json& v = Member(object, key, where);
  // An empty string passes; a caller that cannot take one checks for itself, as ParseProperty
  // does.
  if (!v.is_string()) Fail(where + ": \"" + key + "\" must be a string");
  return v.get<std::string>();
}

// The fallback stands in for an absent key only. A value that ReadJsonNumber refuses ends the
// load, with its reason in the message.
float Number(const json& object, const char* key, float fallback, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  std::string error;
  const std::optional<float> number = ReadJsonNumber<float>(*it, error);
  if (!number) Fail(where + ": \"" + key + "\" " + error);
  return *number;
}

bool Bool(const json& object, const char* key, bool fallback, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  // Nothing is converted: 1 or "true" in quotes fails.
  if (!it->is_boolean()) Fail(where + ": \"" + key + "\" must be true or false");
  return it->get<bool>();
}

const json& Array(const json& object, const char* key, const std::string& where) {
  // Static, so that the reference returned for an absent list outlives the call and callers can
  // loop over it without a special case.
  static const json empty = json::array();
  auto it = object.find(key);
  if (it == object.end()) return empty;
  if (!it->is_array()) Fail(where + ": \"" + key + "\" must be a list");
  return *it;
}

// A parameter's place in the list becomes its index, which conditions store and which Animator
// uses for its values.
void ParseParameters(const json& root, AnimatorController& c) {
  const json& list = Array(root, "parameters", "the controller");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& p = list[i];
    const std::string where = "parameter " + std::to_string(i);
    if (!p.is_object()) Fail(where + " must be an object");
    AnimatorParameter param;
    param.name = String(p, "name", where);
    // Once the name is known, messages use it instead of the position in the list.
    const std::string named = "parameter \"" + param.name + "\"";
    CheckKeys(p, {"name", "type", "default"}, named);
    if (c.FindParameter(param.name) >= 0) Fail(named + " is defined twice");
    const std::string type = String(p, "type", named);
    if (type == "bool") param.type = AnimatorParameterType::Bool;
    else if (type == "int") param.type = AnimatorParameterType::Int;
    else if (type == "float") param.type = AnimatorParameterType::Float;
    else if (type == "trigger") param.type = AnimatorParameterType::Trigger;
    else Fail(named + " has unknown type \"" + type + "\" (bool, int, float or trigger)");
    // Without a default the struct's own false or 0 stays. The value has to fit the type just
    // read, and a trigger given true starts out set.
    auto def = p.find("default");
    if (def != p.end()) {
      switch (param.type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
          if (!def->is_boolean()) Fail(named + ": \"default\" must be true or false");
          param.defaultBool = def->get<bool>();
          break;
        case AnimatorParameterType::Int: {
          std::string error;
          const std::optional<int> number = ReadJsonNumber<int>(*def, error);
          if (!number) Fail(named + ": \"default\" " + error);
          param.defaultInt = *number;
          break;
        }
        case AnimatorParameterType::Float: {
          std::string error;
          const std::optional<float> number = ReadJsonNumber<float>(*def, error);
          if (!number) Fail(named + ": \"default\" " + error);
          param.defaultFloat = *number;
          break;
        }
      }
    }
    c.parameters.push_back(std::move(param));
  }
}

// The listed names map to fixed properties and leave channel untouched; "alpha" becomes Float with
// the channel "alpha". A misspelt property name therefore also passes as a channel, and shows up
// only when ApplyClip finds no component that accepts it.
AnimatedProperty ParseProperty(const std::string& text, std::string& channel, const std::string& where) {
  static const std::map<std::string, AnimatedProperty, std::less<>> names = {
      {"localPosition.x", AnimatedProperty::LocalPositionX}, {"localPosition.y", AnimatedProperty::LocalPositionY},
      {"localPosition.z", AnimatedProperty::LocalPositionZ}, {"localEulerAngles.x", AnimatedProperty::LocalEulerX},
      {"localEulerAngles.y", AnimatedProperty::LocalEulerY}, {"localEulerAngles.z", AnimatedProperty::LocalEulerZ},
      {"localScale.x", AnimatedProperty::LocalScaleX},       {"localScale.y", AnimatedProperty::LocalScaleY},
      {"localScale.z", AnimatedProperty::LocalScaleZ},       {"active", AnimatedProperty::Active},
  };
  if (auto it = names.find(text); it != names.end()) return it->second;
  if (text.empty()) Fail(where + ": \"property\" is empty");
  channel = text;  // any other name is a component channel
  return AnimatedProperty::Float;
}

void ParseClips(const json& root, AnimatorController& c) {
  const json& list = Array(root, "clips", "the controller");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& j = list[i];
    std::string where = "clip " + std::to_string(i);
    if (!j.is_object()) Fail(where + " must be an object");
    AnimationClip clip;
    clip.name = String(j, "name", where);
    where = "clip \"" + clip.name + "\"";
    CheckKeys(j, {"name", "length", "tracks", "events"}, where);
    if (c.FindClip(clip.name)) Fail(where + " is defined twice");
    // The latest key time over all tracks of the clip, used as its length if the file gives none:
    // tracks that end at 1.5 s and 2 s make a clip of 2 s.
    float lastKey = 0.0f;
    const json& tracks = Array(j, "tracks", where);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
      const json& tj = tracks[t];
      const std::string twhere = where + " track " + std::to_string(t);
      if (!tj.is_object()) Fail(twhere + " must be an object");
      CheckKeys(tj, {"path", "property", "keys", "interpolation"}, twhere);
      AnimationTrack track;
      auto path = tj.find("path");
      if (path != tj.end()) {
        if (!path->is_string()) Fail(twhere + ": \"path\" must be a string");
        track.path = path->get<std::string>();
      }
      track.property = ParseProperty(String(tj, "property", twhere), track.channel, twhere);
      auto interpolation = tj.find("interpolation");
      if (interpolation != tj.end()) {
        // A value that is not a string turns into an empty mode, which fails below with the same
        // message as an unknown word.
        const std::string mode = interpolation->is_string() ? interpolation->get<std::string>() : "";
        if (mode == "step") track.step = true;
        else if (mode != "linear") Fail(twhere + ": \"interpolation\" must be \"linear\" or \"step\"");
      }
      // Interpolating from 0 to 1 would switch the object halfway between the two keys, where the
      // value reaches 0.5, instead of at the second key. Active tracks are therefore stepped even
      // if the file says linear.
      track.step = track.step || track.property == AnimatedProperty::Active;
      const json& keys = Member(tj, "keys", twhere);
      if (!keys.is_array() || keys.empty()) Fail(twhere + ": \"keys\" must be a non-empty list of [time, value]");
      for (const json& k : keys) {
        // The size is checked before k[0] and k[1] are touched. Booleans are accepted as values,
        // so a key of an active track can be written as [0.5, true].
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || (!k[1].is_number() && !k[1].is_boolean()))
          Fail(twhere + ": each key must be [time, value]");
        std::string error;
        const std::optional<float> time = ReadJsonNumber<float>(k[0], 0.0f, 3600.0f, error);
        if (!time) Fail(twhere + ": a key's time " + error);
        const std::optional<float> value =
            k[1].is_boolean() ? (k[1].get<bool>() ? 1.0f : 0.0f) : ReadJsonNumber<float>(k[1], error);
        if (!value) Fail(twhere + ": a key's value " + error);
        AnimationKey key{*time, *value};
        // Evaluate searches with upper_bound and needs this order. Equal times are allowed: two
        // keys at 1 s with different values make a jump there.
        if (!track.keys.empty() && key.time < track.keys.back().time) Fail(twhere + ": keys must be in time order");
        track.keys.push_back(key);
        lastKey = std::max(lastKey, key.time);
      }
      clip.tracks.push_back(std::move(track));
    }
    // A given length wins over the last key. With keys up to 2 s and a length of 3, the last
    // values are held for the final second.
    clip.length = Number(j, "length", lastKey, where);
    if (clip.length < 0.0f) Fail(where + ": \"length\" must not be negative");
    const json& events = Array(j, "events", where);
    for (std::size_t e = 0; e < events.size(); ++e) {
      const json& ej = events[e];
      const std::string ewhere = where + " event " + std::to_string(e);
      if (!ej.is_object()) Fail(ewhere + " must be an object");
      CheckKeys(ej, {"name", "time"}, ewhere);
      AnimationEvent event;
      event.name = String(ej, "name", ewhere);
      event.normalizedTime = Number(ej, "time", 0.0f, ewhere);
      // The time is a share of the clip, not seconds: in a 4 s clip, 0.25 fires at 1 s.
      if (event.normalizedTime < 0.0f || event.normalizedTime > 1.0f)
        Fail(ewhere + " (\"" + event.name + "\"): \"time\" is normalized and must lie in [0, 1]");
      clip.events.push_back(std::move(event));
    }
    // Unlike keys, events may stand in any order in the file. The sort is stable, so events at the
    // same time fire in the order they were written.
    std::stable_sort(clip.events.begin(), clip.events.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
      return a.normalizedTime < b.normalizedTime;
    });
    c.clips.push_back(std::move(clip));
  }
}

void ParseStates(const json& root, AnimatorController& c) {
  const json& list = Array(root, "states", "the controller");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& j = list[i];
    std::string where = "state " + std::to_string(i);
    if (!j.is_object()) Fail(where + " must be an object");
    AnimatorState state;
    state.name = String(j, "name", where);
    where = "state \"" + state.name + "\"";
    CheckKeys(j, {"name", "clip", "speed", "loop", "behaviours"}, where);
    // ParseTransitions reads this name in "from" as every state, so a real state called that could
    // never be the source of a transition.
    if (state.name == "Any State") Fail(where + ": the name is reserved for transitions");
    if (c.FindState(state.name) >= 0) Fail(where + " is defined twice");
    // A null clip is treated like an absent one: the state keeps -1 and poses nothing.
    if (auto clip = j.find("clip"); clip != j.end() && !clip->is_null()) {
      if (!clip->is_string()) Fail(where + ": \"clip\" must be a string");
      const std::string name = clip->get<std::string>();
      const AnimationClip* found = c.FindClip(name);
      if (!found) Fail(where + " names unknown clip \"" + name + "\"");
      // The distance from the first element is the index: 2 for the third clip.
      state.clip = static_cast<int>(found - c.clips.data());
    }
    state.speed = Number(j, "speed", 1.0f, where);
    state.loop = Bool(j, "loop", false, where);
    for (const json& b : Array(j, "behaviours", where)) {
      if (!b.is_string()) Fail(where + ": \"behaviours\" must be a list of names");
      const std::string name = b.get<std::string>();
      // Fails the load here, where SetController would skip a name it cannot create. Behaviours
      // therefore have to be registered before a controller that uses them is parsed.
      if (!StateBehaviours::IsRegistered(name)) Fail(where + " names unknown state behaviour \"" + name + "\"");
      state.behaviours.push_back(name);
    }
    c.states.push_back(std::move(state));
  }
  // defaultState stays -1, so an Animator plays nothing from it, but the clips can be found with
  // FindClip and posed with SampleClip. A transition in such a file fails later, because its
  // target is unknown.
  if (c.states.empty()) return;  // a clip library
  auto def = root.find("defaultState");
  if (def == root.end()) {
    // Without the key, the first state in the file is the default.
    c.defaultState = 0;
  } else {
    if (!def->is_string()) Fail("\"defaultState\" must be a string");
    c.defaultState = c.FindState(def->get<std::string>());
    if (c.defaultState < 0) Fail("\"defaultState\" names unknown state \"" + def->get<std::string>() + "\"");
  }
}

// The words are matched exactly, so "greater" fails. Whether a mode suits its parameter is checked
// by the caller, which knows the type.
AnimatorConditionMode ParseMode(const std::string& text, const std::string& where) {
  static const std::map<std::string, AnimatorConditionMode, std::less<>> modes = {
      {"True", AnimatorConditionMode::True},       {"False", AnimatorConditionMode::False},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
      {"Trigger", AnimatorConditionMode::Trigger},
  };
  auto it = modes.find(text);
  if (it == modes.end())
    Fail(where + ": unknown mode \"" + text + "\" (True, False, Greater, Less, Equals, NotEqual or Trigger)");
  return it->second;
}

// The order in the file is the priority: indices are appended to the lists as they are read, and
// TryTransitions takes the first transition that is ready.
void ParseTransitions(const json& root, AnimatorController& c) {
  const json& list = Array(root, "transitions", "the controller");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& j = list[i];
    std::string where = "transition " + std::to_string(i);
    if (!j.is_object()) Fail(where + " must be an object");
    AnimatorTransition t;
    const std::string from = String(j, "from", where);
    const std::string to = String(j, "to", where);
    where += " (" + from + " -> " + to + ")";
    CheckKeys(j, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"}, where);
    if (from == "Any State") {
      t.from = AnimatorTransition::AnyState;
    } else {
      t.from = c.FindState(from);
      if (t.from < 0) Fail(where + " names unknown state \"" + from + "\"");
    }
    // Any State is not accepted as a target: no state can have that name, so the lookup gives -1
    // and the load fails.
    t.to = c.FindState(to);
    if (t.to < 0) Fail(where + " names unknown state \"" + to + "\"");
    t.hasExitTime = Bool(j, "hasExitTime", false, where);
    // Read and kept even when hasExitTime is false; TransitionReady looks at it only when that
    // flag is set.
    t.exitTime = Number(j, "exitTime", 1.0f, where);
    t.duration = Number(j, "duration", 0.0f, where);
    t.canTransitionToSelf = Bool(j, "canTransitionToSelf", false, where);
    for (const json& cj : Array(j, "conditions", where)) {
      if (!cj.is_object()) Fail(where + ": each condition must be an object");
      CheckKeys(cj, {"parameter", "mode", "threshold"}, where + " condition");
      const std::string name = String(cj, "parameter", where + " condition");
      const int index = c.FindParameter(name);
      if (index < 0) Fail(where + " names unknown parameter \"" + name + "\"");
      const AnimatorParameter& p = c.parameters[index];
      AnimatorCondition cond;
      cond.parameter = index;
      const std::string cwhere = where + " condition on \"" + name + "\"";
      // Only a trigger condition may leave the mode out, since for the other types there is no
      // obvious test to assume.
      if (cj.contains("mode")) {
        cond.mode = ParseMode(String(cj, "mode", cwhere), cwhere);
      } else if (p.type == AnimatorParameterType::Trigger) {
        cond.mode = AnimatorConditionMode::Trigger;
      } else {
        Fail(cwhere + " has no \"mode\"");
      }
      cond.threshold = Number(cj, "threshold", 0.0f, cwhere);
      // What passes the check below: True and False for a bool; those two and Trigger for a
      // trigger; Greater, Less, Equals and NotEqual for an int; Greater and Less for a float. True
      // on a trigger tests it without consuming it, because TryTransitions clears only conditions
      // of mode Trigger.
      const bool flag = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
      const bool flagMode = cond.mode == AnimatorConditionMode::True || cond.mode == AnimatorConditionMode::False ||
                            cond.mode == AnimatorConditionMode::Trigger;
      if (flag != flagMode ||
          (cond.mode == AnimatorConditionMode::Trigger && p.type != AnimatorParameterType::Trigger) ||
          (p.type == AnimatorParameterType::Float &&
           (cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual)))
        Fail(cwhere + ": the mode does not fit the parameter's type");
      t.conditions.push_back(cond);
    }
    // TransitionReady would accept such a transition on every step, so the source state would be
    // left as soon as it had been entered.
    if (t.conditions.empty() && !t.hasExitTime) Fail(where + " has neither conditions nor an exit time");
    // Taken before push_back, so it is the index the new element gets. After the move t is empty,
    // which is why its source is read back from the vector.
    const int index = static_cast<int>(c.transitions.size());
    c.transitions.push_back(std::move(t));
    if (c.transitions.back().from == AnimatorTransition::AnyState) c.anyStateTransitions.push_back(index);
    else c.states[c.transitions.back().from].transitions.push_back(index);
  }
}

// "line L, column C" of a byte offset (nlohmann reports the offset just past the
// character that broke the parse).
std::string Position(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Created on first use, so it exists however early a controller is loaded. std::less<> lets Load
// search with a string_view without building a string first.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  return cache;
}

}  // namespace

// Works in two stages, text to JSON and JSON to controller, each with its own error handling. The
// controller is handed out only after all four parse functions have finished; on an error the
// half-filled one is dropped.
std::shared_ptr<const AnimatorController> AnimatorControllers::Parse(std::string_view text, std::string_view source) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // If the marker is not found, the library's message is kept whole.
    std::string what = e.what();
    // Keep the reason, drop the library's own prefix and position.
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    Log::Error("Animator controller " + std::string(source) + ": " + Position(text, e.byte) + ": " + what);
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>();
  controller->source = std::string(source);
  try {
    if (!root.is_object()) Fail("the file must hold one JSON object");
    CheckKeys(root, {"parameters", "defaultState", "states", "transitions", "clips"}, "the controller");
    // This order is needed: states look up clips, and transitions look up states and parameters,
    // in what has already been read. The order of the sections in the file does not matter.
    ParseParameters(root, *controller);
    ParseClips(root, *controller);
    ParseStates(root, *controller);
    ParseTransitions(root, *controller);
  } catch (const LoadError& e) {
    Log::Error("Animator controller " + std::string(source) + ": " + e.what());
    return nullptr;
  } catch (const json::exception& e) {
    // Catches what the JSON library throws by itself while values are read. LoadError is not one
    // of its types, so both handlers are needed.
    Log::Error("Animator controller " + std::string(source) + ": " + e.what());
    return nullptr;
  }
  return controller;
}

// The path as given is the key, so two spellings of the same file are loaded and cached
// separately.
std::shared_ptr<const AnimatorController> AnimatorControllers::Load(std::string_view path) {
  auto& cache = Cache();
  // Finding the entry is what counts, not what it holds: a cached null is returned too, so a
  // broken file is neither read nor logged again.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const AnimatorController> controller;
  if (auto text = Resources::ReadText(path)) controller = Parse(*text, path);
  // Stored even when the text could not be read or parsed, in which case controller is still null.
  cache.emplace(std::string(path), controller);
  return controller;
}

// Animators that share a controller keep it alive and go on playing it; only later Load calls read
// the files again.
void AnimatorControllers::ClearCache() { Cache().clear(); }

}  // namespace engine
