/*
 * Sets a fixed turn order and drives off along the road the base spawn picked.
 */
#include "play/enemies/DumbEnemy.h"

void DumbEnemy::OnSpawn() {
  Enemy::OnSpawn();
  priority = {-1, 0, 1};
  queuedDirection = ::Point::Direction(DirectionIndex());
}

void DumbEnemy::ChooseMovePriorities() {
  if (!isScared) priority = {-1, 0, 1};
}
