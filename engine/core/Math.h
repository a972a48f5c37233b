#pragma once
// Vector and rotation types used throughout the engine and the game.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// The identity rotation.
inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

/// A rotation from Euler angles in degrees (applied Z, then X, then Y, as editors show them).
Quaternion EulerDegrees(float x, float y, float z);
/// The Euler angles in degrees of a rotation, each in [0, 360).
Vector3 ToEulerDegrees(const Quaternion& q);

/// Linear interpolation with t unclamped.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
/// Clamps t to [0, 1].
inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
/// Moves current towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
/// Rounds to the nearest integer, halves to even.
int RoundToInt(float value);

}  // namespace engine
