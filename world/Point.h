#pragma once
// Point: an integer cell coordinate on the run grid that doubles as a direction vector
// (x column, z row; +z is up the screen, the way the car advances; +x is right).
// Directions are indexed clockwise: 0 up, 1 right, 2 down, 3 left.
#include <array>
#include <compare>
#include <string>

#include "engine/core/Math.h"

class PointComparer;

struct Point {
  int x = 0;
  int z = 0;

  /// One eighth of a turn in radians, in single precision.
  static constexpr float QUADRANT = 0.7853981852531433f;

  static const Point zero;
  static const Point up;
  static const Point right;
  static const Point down;
  static const Point left;
  static const Point one;
  /// up, right, down, left: direction index 0..3, clockwise.
  static const std::array<Point, 4> directions;
  /// up+right, right+down, down+left, left+up.
  static const std::array<Point, 4> diagonals;

  constexpr Point() = default;
  /// The point (x, z).
  constexpr Point(int x, int z) : x(x), z(z) {}
  /// Each component rounded to the nearest integer, exact halves to the even one.
  Point(float x, float z);
  /// Rounds v.x and v.z as the real constructor does; v.y is ignored.
  explicit Point(const engine::Vector3& v);

  /// abs(x) + abs(z).
  constexpr int Length() const { return (x < 0 ? -x : x) + (z < 0 ? -z : z); }
  /// x + z.
  constexpr int Sum() const { return x + z; }
  /// x * z.
  constexpr int Product() const { return x * z; }
  /// (sign x, sign z), each -1, 0 or 1.
  constexpr Point Sign() const { return {(x > 0) - (x < 0), (z > 0) - (z < 0)}; }
  /// atan2(x, z) in degrees: 0 up, 90 right, 180 down, -90 left.
  float Angle() const;
  /// The rotation by Angle() degrees about the vertical axis.
  engine::Quaternion Rotation() const;
  /// 0..3 for up, right, down, left; defined only for the four unit directions.
  constexpr int DirectionIndex() const { return (x & 3) | (z & 2); }
  /// The neighbour-mask bit of this direction: 1, 4, 16, 64 for up, right, down, left.
  constexpr unsigned DirectionMask() const { return 1u << (2 * DirectionIndex()); }
  /// Index of the dominant direction of any vector (diagonal i maps to direction i; zero gives up).
  int SlowDirectionIndex() const;
  /// this + Direction(index).
  Point Neighbor(int index) const;
  /// This direction turned by `offset` quarter turns clockwise.
  Point OffsetDirection(int offset) const;

  /// directions[index & 3], for any integer index.
  static Point Direction(int index);
  /// diagonals[index & 3].
  static Point Diagonal(int index);
  /// The Manhattan distance between a and b.
  static constexpr int Distance(Point a, Point b) { return (a - b).Length(); }
  /// Componentwise product.
  static constexpr Point Scale(Point a, Point b) { return {a.x * b.x, a.z * b.z}; }
  /// index & 3.
  static constexpr int NormalizeRotationIndex(int index) { return index & 3; }
  /// index brought into 0..cycle-1 (cycle must be positive).
  static constexpr int NormalizeRotationIndex(int index, int cycle) { return ((index % cycle) + cycle) % cycle; }
  /// Whether a and b are the same quarter-turn index.
  static constexpr bool IsSameRotationIndex(int a, int b) {
    return NormalizeRotationIndex(a) == NormalizeRotationIndex(b);
  }
  /// Whether a and b are equal after normalising into 0..cycle-1.
  static constexpr bool IsSameRotationIndex(int a, int b, int cycle) {
    return NormalizeRotationIndex(a, cycle) == NormalizeRotationIndex(b, cycle);
  }

  // Angle conversions (radians; rounding is to nearest with halves to even).
  /// round(angle / QUADRANT).
  static int AngleToDirectionIndex(float angle);
  /// index * QUADRANT.
  static float DirectionIndexToAngle(int index);
  /// floor(angle / QUADRANT).
  static int AngleToCornerIndex(float angle);
  /// (index + 0.5) * QUADRANT.
  static float CornerIndexToAngle(int index);
  /// round(2 * angle / QUADRANT).
  static int AngleToHalfSextant(float angle);
  /// index * QUADRANT * 0.5.
  static float HalfSextantToAngle(int index);

  constexpr Point operator+(Point o) const { return {x + o.x, z + o.z}; }
  constexpr Point operator-(Point o) const { return {x - o.x, z - o.z}; }
  constexpr Point operator*(int factor) const { return {x * factor, z * factor}; }
  /// The 3-D vector (x * factor, 0, z * factor).
  engine::Vector3 operator*(float factor) const { return {x * factor, 0.0f, z * factor}; }
  /// The cell centre (x, 0, z).
  operator engine::Vector3() const { return {static_cast<float>(x), 0.0f, static_cast<float>(z)}; }

  constexpr bool operator==(const Point&) const = default;
  /// Orders by x first, then by z.
  constexpr std::strong_ordering operator<=>(const Point& o) const {
    if (auto c = x <=> o.x; c != 0) return c;
    return z <=> o.z;
  }
  /// -1, 0 or 1, by x first, then by z.
  constexpr int CompareTo(Point o) const { return x < o.x ? -1 : x > o.x ? 1 : z < o.z ? -1 : z > o.z ? 1 : 0; }
  /// (z << 16) | (x & 0xFFFF).
  constexpr int GetHashCode() const {
    return static_cast<int>((static_cast<unsigned>(z) << 16) | (static_cast<unsigned>(x) & 0xFFFFu));
  }
  /// "(x,z)", for example "(13,6)".
  std::string ToString() const;

  /// The shared comparer for maps keyed by Point.
  static const PointComparer& Comparer();
};

// Constant-initialised, so they are ready before any other static object asks for them.
inline constexpr Point Point::zero{0, 0};
inline constexpr Point Point::up{0, 1};
inline constexpr Point Point::right{1, 0};
inline constexpr Point Point::down{0, -1};
inline constexpr Point Point::left{-1, 0};
inline constexpr Point Point::one{1, 1};
inline constexpr std::array<Point, 4> Point::directions{Point{0, 1}, Point{1, 0}, Point{0, -1}, Point{-1, 0}};
inline constexpr std::array<Point, 4> Point::diagonals{Point{1, 1}, Point{1, -1}, Point{-1, -1}, Point{-1, 1}};

// Inline: the planner and the cars step through directions in their innermost loops.
inline Point Point::Direction(int index) { return directions[static_cast<std::size_t>(index & 3)]; }
inline Point Point::Diagonal(int index) { return diagonals[static_cast<std::size_t>(index & 3)]; }

template <>
struct std::hash<Point> {
  std::size_t operator()(const Point& p) const noexcept {
    return static_cast<std::size_t>(static_cast<unsigned>(p.GetHashCode()));
  }
};
