/*
 * Queues a charge only while the enemy stands centred with its cooldown spent, and restarts that
 * cooldown when it hits a wall. The base update runs last, so a direction queued here is already
 * set when it runs.
 */
#include "play/enemies/ChargeEnemy.h"

#include "engine/core/Time.h"
#include "world/Game.h"
#include "world/Grid.h"

void ChargeEnemy::OnSpawn() {
  Enemy::OnSpawn();
  chargeCooldownTimer = 0.0f;
}

void ChargeEnemy::Update() {
  if (!isDead && isCentered && direction == ::Point::zero && !isScared && !isSlowed && !cantDetectPlayer &&
      chargeCooldownTimer <= 0.0f) {
    const ::Point sight = LineOfSight();
    if (sight != ::Point::zero) queuedDirection = sight;
  }
  if (chargeCooldownTimer > 0.0f) chargeCooldownTimer -= engine::Time::DeltaTime();
  Enemy::Update();
}

void ChargeEnemy::OnCentered() {
  if (isDead) Enemy::OnCentered();
}

void ChargeEnemy::OnHitWall() { chargeCooldownTimer = chargeCooldown; }

::Point ChargeEnemy::LineOfSight() const {
  if (!game) return ::Point::zero;
  const ::Point target = PlayerPoint();
  const ::Point step = (target - point).Sign();
  if (step.Length() != 1) return ::Point::zero;  // not on one row or column, or the same cell
  const Grid& grid = game->GetGrid();
  ::Point at = point;
  for (int i = 0; i < SightCells; ++i) {
    // Tested before the road mask, so the player's own cell needs no opening further on. The walk
    // does not wrap its column, hence both sides are wrapped here.
    if (at.z == target.z && Grid::WrapColumn(at.x) == Grid::WrapColumn(target.x)) return step;
    if ((grid[at].mask & step.DirectionMask()) == 0) return ::Point::zero;
    at = at + step;
  }
  return ::Point::zero;
}
