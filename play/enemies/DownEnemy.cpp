/*
 * Ranks down first unless that means reversing, then the side the player is on, or straight on
 * when driving sideways.
 */
#include "play/enemies/DownEnemy.h"

void DownEnemy::OnSpawn() {
  Enemy::OnSpawn();
  queuedDirection = ::Point::Direction(DirectionIndex());
}

void DownEnemy::ChooseMovePriorities() {
  if (isScared) return;
  std::size_t next = 0;
  const int down = TurnToward(2);
  if (down != 2) {
    priority[0] = down;
    next = 1;
  }
  const int east = TurnToward(1);
  const int west = TurnToward(3);
  if (east == 2 || west == 2) {
    // Driving sideways: down was possible as slot 0, straight on comes next.
    priority[next] = 0;
  } else {
    const int dx = PlayerPoint().x - point.x;
    const bool eastFirst = dx > 0 || (dx == 0 && TieBreaker());
    priority[next] = eastFirst ? east : west;
    priority[next + 1] = eastFirst ? west : east;
  }
  // The turns -1, 0 and 1 sum to zero, so the first two give the third: 0 and 1 leave -1.
  priority[2] = -(priority[0] + priority[1]);
}
