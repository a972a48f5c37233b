#pragma once
// Easing curves: map the linear progress of a tween (0 at its start, 1 at its end) to
// the progress of its value. Every curve gives 0 at 0 and 1 at 1; Back and Elastic
// overshoot in between.

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The eased progress for linear progress `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

}  // namespace engine
