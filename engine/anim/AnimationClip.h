#pragma once
// AnimationClip: keyframed tracks on an object and its descendants, plus animation
// events at points of the clip. Clips are data, loaded with their controller.
#include <string>
#include <vector>

namespace engine {

class SceneObject;

/// What a track animates on its target object.
enum class AnimatedProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalEulerX,  ///< degrees
  LocalEulerY,
  LocalEulerZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  Active,  ///< the object's active flag: on while the value is at least 0.5 (always stepped)
  Float,   ///< a named channel of a component (see AnimatedProperties)
};

struct AnimationKey {
  float time = 0.0f;  ///< seconds from the clip's start
  float value = 0.0f;
};

struct AnimationTrack {
  std::string path;  ///< "" the animated object itself, "Door/Left" a descendant
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  std::string channel;             ///< the component channel for Float ("alpha", "color.r"...)
  bool step = false;               ///< hold each key until the next instead of interpolating
  std::vector<AnimationKey> keys;  ///< sorted by time, at least one

  /// The track's value at `time` seconds (held before the first and after the last key).
  float Evaluate(float time) const;
};

struct AnimationEvent {
  float normalizedTime = 0.0f;  ///< 0 the clip's start, 1 its end
  std::string name;             ///< passed to Component::OnAnimationEvent
};

class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;  ///< seconds; the state's clock counts a clip of length 0 as 1 s long
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  ///< sorted by time

  /// The length a state's clock runs against (never 0).
  float TimingLength() const { return length > 0.0f ? length : 1.0f; }
};

}  // namespace engine
