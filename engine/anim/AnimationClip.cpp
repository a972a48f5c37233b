/*
 * Turns a track's time-sorted keys into one value at a given time, by holding, stepping or linear
 * interpolation.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Between the ends, the last of several keys sharing a time wins.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  if (step || b.time <= a.time) return a.value;
  return a.value + (b.value - a.value) * ((time - a.time) / (b.time - a.time));
}

}  // namespace engine
