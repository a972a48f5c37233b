#pragma once
// Tweens: start tweens, sequences and delayed calls on the running engine. They advance
// once a frame after the routines (on game time unless SetUpdate(true)); a tween made
// during that step starts on the next frame. Tween records are pooled: after warm-up
// starting and ending tweens does not touch the heap, as long as the callbacks and
// accessors are small (a lambda capturing up to two pointers fits std::function).
//
// The Transform helpers read the start value when the tween starts (after its delay),
// use the Transform as target (Tweens::Kill(&transform)) and are linked to its object
// (they end themselves when it is destroyed). Punch and shake move around the start
// value and end exactly on it.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;

class Tweens {
 public:
  /// The ease a new tween gets unless SetEase says otherwise.
  static constexpr Ease DefaultEase = Ease::OutQuad;

  // ---- values through a getter and a setter ----
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                        float duration);
  /// Integer steps: the eased value rounded half to even.
  static TweenHandle To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
  static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                        float duration);
  static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                        float duration);
  static TweenHandle To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 endValue,
                        float duration);
  /// Oscillates `vibrato` times around the start value, at most `punch` away, dying out
  /// linearly; `elasticity` in [0, 1] is how far it swings to the other side.
  /// Off for players who want less motion: punches and shakes made from then on still
  /// take their time (sequences keep their timing) but move nothing. On by default.
  static void SetShakesEnabled(bool enabled) { shakesEnabled_ = enabled; }
  static bool ShakesEnabled() { return shakesEnabled_; }

  static TweenHandle Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                           float duration, int vibrato = 10, float elasticity = 1.0f);
  /// Jumps between random offsets within `strength` (per axis), `vibrato` jumps a
  /// second; `randomness` (degrees, 0..180) how freely each jump turns from the
  /// opposite of the last; `fadeOut` shrinks them towards the end.
  static TweenHandle Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                           Vector3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

  // ---- transforms ----
  static TweenHandle Move(Transform& transform, Vector3 endPosition, float duration);
  static TweenHandle LocalMove(Transform& transform, Vector3 endLocalPosition, float duration);
  static TweenHandle Scale(Transform& transform, Vector3 endScale, float duration);
  static TweenHandle Scale(Transform& transform, float endScale, float duration);
  /// World rotation to the given Euler angles (degrees), the short way round.
  static TweenHandle Rotate(Transform& transform, Vector3 endEulerDegrees, float duration);
  static TweenHandle LocalRotate(Transform& transform, Vector3 endEulerDegrees, float duration);
  static TweenHandle PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                   float elasticity = 1.0f);
  static TweenHandle PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f);
  /// Punches the local Euler angles (degrees).
  static TweenHandle PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                   float elasticity = 1.0f);
  static TweenHandle ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                   float randomness = 90.0f, bool fadeOut = true);
  static TweenHandle ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);
  static TweenHandle ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                   float randomness = 90.0f, bool fadeOut = true);

  // ---- sequences and calls ----
  /// An empty sequence; it starts on the next tween step.
  static Sequence NewSequence();
  /// Runs `callback` once after `seconds` of game time (or real time).
  static TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

  // ---- by target ----
  /// Kills every top-level tween tagged with `target` (completing each first when
  /// asked); returns how many. Tweens inside sequences are left to their sequence.
  static int Kill(const void* target, bool complete = false);
  /// Kills every tween of the running engine.
  static int KillAll(bool complete = false);
  /// Is any active top-level tween tagged with `target`.
  static bool IsTweening(const void* target);
  /// Number of active tweens, sequences and delayed calls (nested ones included).
  static int ActiveCount();

 private:
  static inline bool shakesEnabled_ = true;
};

}  // namespace engine
