/*
 * Converts rotations to and from Euler degrees, and steps and rounds single numbers.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quaternion EulerDegrees(float x, float y, float z) {
  const Quaternion qx = glm::angleAxis(glm::radians(x), Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(glm::radians(y), Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(glm::radians(z), Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
  // Inverse of EulerDegrees (Y * X * Z order).
  const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float x;
  float y;
  float z;
  // Within about 0.8 degrees of x = 90 or -90, y and z turn about the same axis and cannot be told
  // apart, so z becomes 0 and y takes the whole turn.
  if (std::fabs(sinX) >= 0.9999f) {
    x = std::copysign(glm::half_pi<float>(), sinX);
    y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    z = 0.0f;
  } else {
    x = std::asin(sinX);
    y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  auto wrap = [](float radians) {
    float d = glm::degrees(radians);
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself; this keeps the result below 360.
    if (d >= 359.9995f) d = 0.0f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself makes the last step land exactly, without overshoot.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace engine
