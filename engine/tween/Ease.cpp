/*
 * Turns linear progress into eased progress with one closed-form formula per curve. Evaluate
 * settles both ends first and then picks the formula; the three bounce curves all go through one
 * helper, mirrored or halved as needed. Nothing is stored between calls. Between the ends, back
 * and elastic curves leave the 0 to 1 range, so callers must tolerate results below 0 or above 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float BackOvershoot = 1.70158f;
// The in-out form halves its output, so it needs a larger overshoot to still dip about 10% past
// the end, as the single-sided form does.
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;

// Four parabolas that meet at 1: n equals d squared, so the first reaches 1 at t = 1/d. The
// second, centred on 1.5/d, starts 0.5/d away and gives 0.25 + 0.75 = 1. Changing one constant
// alone breaks the joins.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;  // exact end points, whatever rounding the curve has
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine: return 1.0f - std::cos(t * Pi * 0.5f);
    case Ease::OutSine: return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(Pi * t));
    case Ease::InBack: return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((BackOvershoot + 1.0f) * u + BackOvershoot) + 1.0f;
    }
    case Ease::InOutBack: {
      const float s = BackOvershootInOut;
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      u -= 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InElastic: {
      constexpr float period = 0.3f;
      const float u = t - 1.0f;
      // The quarter-period shift makes the sine -1 at u = 0, so the curve arrives at exactly 1.
      // Near t = 0 it is only close to 0 (about -0.0005), which the early return hides.
      return -std::pow(2.0f, 10.0f * u) * std::sin((u - period / 4.0f) * (2.0f * Pi) / period);
    }
    case Ease::OutElastic: {
      constexpr float period = 0.3f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * (2.0f * Pi) / period) + 1.0f;
    }
    case Ease::InOutElastic: {
      constexpr float period = 0.45f;
      const float u = t * 2.0f - 1.0f;
      const float wave = std::sin((u - period / 4.0f) * (2.0f * Pi) / period);
      // Both halves meet at 0.5: at u = 0 the wave is -1, and the second gives -0.5 + 1.
      if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
      return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs the helper over its full range: t = 0.25 gives 0.5 * (1 - OutBounce(0.5)),
      // about 0.117.
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  // A value without a case above eases linearly.
  return t;
}

}  // namespace engine
