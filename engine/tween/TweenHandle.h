#pragma once
// TweenHandle: a non-owning reference to a running tween, sequence or delayed call.
// Handles are cheap to copy and stay safe after the tween ended: every query on a
// stale handle answers "not active" and every command does nothing.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class SceneObject;

/// How a looping tween starts its next loop: from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

class TweenHandle {
 public:
  TweenHandle() = default;

  // ---- state ----
  /// The tween still exists (not killed, not completed and auto-killed).
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;
  /// Reached its end (only observable while active, that is with SetAutoKill(false)).
  bool IsComplete() const;
  /// Seconds played since the delay ended, loops included (0 for a stale handle).
  float Elapsed() const;
  /// Length of one loop in seconds, delay excluded (0 for a stale handle).
  float Duration() const;

  // ---- options (set them before the tween starts or is added to a sequence) ----
  /// Waits `seconds` before starting; the start value is read when the wait ends.
  TweenHandle SetDelay(float seconds) const;
  /// Plays `count` loops (-1: forever) of the given type.
  TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
  TweenHandle SetEase(Ease ease) const;
  /// true: advances on unscaled time, so it runs while the time scale is 0.
  TweenHandle SetUpdate(bool realTime) const;
  /// Tags the tween so Tweens::Kill(target) finds it. Only compared, never read.
  TweenHandle SetTarget(const void* target) const;
  /// Ties the tween to an object: once the object is destroyed the tween is killed
  /// (inside a sequence, it just stops touching the object) before any further step.
  TweenHandle SetLink(const SceneObject& object) const;
  /// false keeps the tween alive (and IsComplete() readable) after it ends.
  TweenHandle SetAutoKill(bool autoKill) const;
  /// Runs once when the tween reaches its end (also through Complete()).
  TweenHandle OnComplete(std::function<void()> callback) const;
  /// Runs once when the tween is killed, completed or not.
  TweenHandle OnKill(std::function<void()> callback) const;
  /// Runs after every step that changed the tween's value.
  TweenHandle OnUpdate(std::function<void()> callback) const;

  // ---- control ----
  /// Stops the tween now; with `complete` it first jumps to its end (callbacks run).
  void Kill(bool complete = false) const;
  /// Jumps to the end (an endless loop ends after its current loop) and completes.
  void Complete() const;
  void Pause() const;
  void Play() const;

  bool operator==(const TweenHandle&) const = default;

 protected:
  friend class TweenManager;
  TweenHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0: never refers to anything
};

}  // namespace engine
