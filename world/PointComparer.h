#pragma once
// Equality and hash for Point-keyed maps: the same as Point's own.
#include <cstddef>

#include "world/Point.h"

class PointComparer {
 public:
  /// Same components.
  bool operator()(const Point& a, const Point& b) const { return a == b; }
  /// Point::GetHashCode.
  std::size_t operator()(const Point& p) const { return std::hash<Point>{}(p); }
  /// Same components.
  bool Equals(const Point& a, const Point& b) const { return a == b; }
  /// Point::GetHashCode.
  int GetHashCode(const Point& p) const { return p.GetHashCode(); }
};
