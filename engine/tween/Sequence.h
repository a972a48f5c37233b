#pragma once
// Sequence: a tween made of other tweens and callbacks laid out on one time line.
// A tween added to a sequence belongs to it: the sequence plays, loops, pauses and
// kills it. Steps may be appended while the sequence runs (they play after the rest).
// A sequence's own time line is linear (SetEase shapes its tweens, not the sequence);
// callbacks fire going forwards only, so the return leg of a yoyo loop skips them.
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Sequence : public TweenHandle {
 public:
  Sequence() = default;

  /// Adds `tween` at the end of the time line.
  Sequence Append(TweenHandle tween) const;
  /// Adds `tween` at the start time of the step added last, so both play together.
  Sequence Join(TweenHandle tween) const;
  /// Adds `tween` at `atTime` seconds from the sequence's start.
  Sequence Insert(float atTime, TweenHandle tween) const;
  /// Adds an empty wait at the end.
  Sequence AppendInterval(float seconds) const;
  /// Shifts everything by a wait at the start.
  Sequence PrependInterval(float seconds) const;
  /// Runs `callback` when the time line reaches its current end.
  Sequence AppendCallback(std::function<void()> callback) const;
  /// Runs `callback` when the time line reaches `atTime`.
  Sequence InsertCallback(float atTime, std::function<void()> callback) const;

 private:
  friend class TweenManager;
  Sequence(std::uint32_t index, std::uint32_t generation) : TweenHandle(index, generation) {}
};

}  // namespace engine
