/*
 * Steers toward the player by splitting the offset into a part ahead and a part to the right of
 * the heading, then ranking the turns by size.
 */
#include "play/enemies/TeethEnemy.h"

#include <cstdlib>

void TeethEnemy::OnSpawn() {
  Enemy::OnSpawn();
  queuedDirection = ::Point::Direction(DirectionIndex());
}

namespace {

// The axis with the larger share of `d`, toward it; diagonal ties lean as the
// chase expects (down-left -> down, down-right -> right, up-left -> left, else up).
::Point DominantDirection(::Point d) {
  const int ax = std::abs(d.x);
  const int az = std::abs(d.z);
  if (ax > az) return d.x > 0 ? ::Point::right : ::Point::left;
  if (az > ax) return d.z > 0 ? ::Point::up : ::Point::down;
  if (d.z < 0) return d.x < 0 ? ::Point::down : ::Point::right;
  return d.x < 0 ? ::Point::left : ::Point::up;
}

int Dot(::Point a, ::Point b) { return a.x * b.x + a.z * b.z; }

}  // namespace

void TeethEnemy::ChooseMovePriorities() {
  if (isScared) return;
  const ::Point d = PlayerPoint() - point;
  // TryPriorities ignores a standing car unless it was swept, so a heading is needed to start the
  // chase.
  if (direction == ::Point::zero) direction = DominantDirection(d);

  const int ahead = Dot(d, direction);
  const int side = Dot(d, ::Point::Direction(direction.DirectionIndex() + 1));
  const int absSide = std::abs(side);

  std::size_t next = 0;
  if (absSide < ahead || (absSide == ahead && TieBreaker())) {
    priority[0] = 0;
    next = 1;
  }
  const int s = side > 0 ? 1 : side < 0 ? -1 : (TieBreaker() ? 1 : -1);
  priority[next] = s;
  priority[next + 1] = -s;
  // Facing up with the player 5 right and 2 up, ahead is 2 and side 5: right, then straight, then
  // left. With the player 1 right and 5 down, straight comes last.
  if (priority[0] != 0 && (ahead > -absSide || (ahead == -absSide && TieBreaker()))) priority[1] = 0;
  priority[2] = -(priority[0] + priority[1]);
}
