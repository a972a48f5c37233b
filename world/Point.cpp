/*
 * Rounds real positions to grid cells and turns cell vectors into angles, rotations and direction
 * indices. Index arithmetic may leave 0..3, since Direction wraps it.
 */
#include "world/Point.h"

#include <cmath>

#include "fmt/format.h"
#include "world/PointComparer.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;

// Nearest integer with halves to even; the default floating-point rounding mode does that.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }
}  // namespace

Point::Point(float x, float z) : x(RoundHalfEven(x)), z(RoundHalfEven(z)) {}

Point::Point(const engine::Vector3& v) : Point(v.x, v.z) {}

float Point::Angle() const { return std::atan2(static_cast<float>(x), static_cast<float>(z)) * kDegreesPerRadian; }

engine::Quaternion Point::Rotation() const { return engine::EulerDegrees(0.0f, Angle(), 0.0f); }

// The signs pick a quadrant, then magnitudes are compared: (-3,2) fails 2 > 3 and gives 3, left.
// The strict comparisons send an exact diagonal to its anticlockwise neighbour, so (1,1) gives 0.
int Point::SlowDirectionIndex() const {
  if (z >= 0) {
    if (x >= 0) return z < x ? 1 : 0;
    return z > -x ? 0 : 3;
  }
  if (x >= 0) return x < -z ? 2 : 1;
  return -z < -x ? 3 : 2;
}

Point Point::Neighbor(int index) const { return *this + Direction(index); }

// Needs a unit direction: left is index 3, and offset 1 makes 4, which wraps to 0, up.
Point Point::OffsetDirection(int offset) const { return Direction(DirectionIndex() + offset); }

int Point::AngleToDirectionIndex(float angle) { return RoundHalfEven(angle / QUADRANT); }
float Point::DirectionIndexToAngle(int index) { return index * QUADRANT; }
// floor keeps negative angles rounding down: -0.1 gives -1, where the cast alone would give 0.
int Point::AngleToCornerIndex(float angle) { return static_cast<int>(std::floor(angle / QUADRANT)); }
float Point::CornerIndexToAngle(int index) { return (index + 0.5f) * QUADRANT; }
int Point::AngleToHalfSextant(float angle) { return RoundHalfEven(2.0f * angle / QUADRANT); }
float Point::HalfSextantToAngle(int index) { return index * QUADRANT * 0.5f; }

std::string Point::ToString() const { return fmt::format("({0},{1})", x, z); }

const PointComparer& Point::Comparer() {
  static const PointComparer comparer;
  return comparer;
}
