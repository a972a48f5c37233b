/*
 * Runs an enemy car from spawn through being eaten to its return to the pool, and picks its turn
 * at each cell centre. OnCentered fills `priority` by the flee rules or by the kind's
 * ChooseMovePriorities, and TryPriorities queues the first turn the road allows. Die sets the dead
 * state, leaves the session's list and queues the way out; Speed, CurrentLayer and OnCentered then
 * act on isDead. inEnemyList keeps AddEnemy and RemoveEnemy paired.
 */
#include "play/enemies/Enemy.h"

#include <algorithm>
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "foundation/KindCounterNames.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "world/Game.h"
#include "world/GridCell.h"
#include "world/Layer.h"
#include "foundation/ObjectPool.h"
#include "world/Tag.h"
#include "world/spawn/EnemyKinds.h"

namespace {

// Counter names made once per kind, so counting during a run builds no strings.
const KindCounterNames eatenCounters("enemies.eaten.", kEnemyKinds);
const KindCounterNames sweptCounters("enemies.swept.", kEnemyKinds);

// Right, Down and Left are absolute direction indices (0 is up); Reverse is a relative turn that
// happens to share Down's value.
constexpr int Right = 1;
constexpr int Down = 2;
constexpr int Left = 3;
constexpr int Reverse = 2;

}  // namespace

// ---------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------

float Enemy::Speed() const {
  // The order decides: an eaten car stands until deadTimer runs out, then drives at DeadSpeed even
  // if a stop or slow is still set.
  if (deadTimer > 0.0f) return 0.0f;
  if (isDead) return DeadSpeed;
  if (isStopped) return 0.0f;
  if (isSlowed) return Vehicle::Speed() * SlowFactor;
  return Vehicle::Speed();
}

int Enemy::DefaultLayer() const { return Layer::Enemy; }

int Enemy::FlashingLayer() const { return Layer::EnemyIgnorePlayer; }

std::string_view Enemy::DefaultTag() const { return Tag::Enemy; }

int Enemy::CurrentLayer() const { return isDead ? Layer::EnemyIgnorePlayer : Vehicle::CurrentLayer(); }

bool Enemy::IsFlashing() const {
  return isScared || (persistentSweep && isDead && SweepRange()) || Vehicle::IsFlashing();
}

::Point Enemy::PlayerPoint() const {
  // Without a game the car's own cell is returned, so distances to the player come out as 0.
  if (!game) return point;
  // The player's car is a Vehicle once its behaviour is in place; until then its
  // rounded position stands in for the last centre it reached.
  if (const auto* car = dynamic_cast<const Vehicle*>(game->playerInstance)) return car->GetPoint();
  return game->PlayerPoint();
}

int Enemy::HeadingIndex() const { return direction == ::Point::zero ? 0 : direction.DirectionIndex(); }

bool Enemy::SweepRange() const { return ::Point::Distance(point, PlayerPoint()) <= SweepDistance; }

bool Enemy::TieBreaker() { return engine::Random::Range(0, 2) != 0; }

// ---------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------

void Enemy::OnSpawn() {
  Vehicle::OnSpawn();
  SetDirectionIndex(GetRandomDirection());
}

void Enemy::OnSetRig() {
  Vehicle::OnSetRig();
  // The session sets the rig once right after the spawn; a second rig must not add the
  // car twice (every power-up notification would reach it twice).
  if (!inEnemyList && game && !isDead) {
    inEnemyList = true;
    game->AddEnemy(*this);
  }
}

void Enemy::OnDespawn() {
  if (isDead) {
    isDead = false;
  } else if (inEnemyList) {
    inEnemyList = false;
    if (game) game->RemoveEnemy(*this);
  }
  inEnemyList = false;
  // A car despawned while standing dead must not stand again on its next life.
  deadTimer = 0.0f;
  sweep = false;
  persistentSweep = false;
  hasBeenJumpedByPlayer = false;
  isSlowed = false;
  isScared = false;
  isStopped = false;
  // The sweeper's effect is a pooled child: it would come back with the car otherwise.
  if (sweepEffect) ObjectPool::Despawn(sweepEffect);
  sweepEffect = nullptr;
  Vehicle::OnDespawn();
}

// ---------------------------------------------------------------------------------
// Per frame and contacts
// ---------------------------------------------------------------------------------

void Enemy::Update() {
  Vehicle::Update();
  if (deadTimer > 0.0f) deadTimer -= engine::Time::DeltaTime();
  // Both limits must hold: 26 rows and 3 columns away is distance 29 and removes the car, 26 rows
  // and 5 columns is 31 and does not.
  if (persistentSweep && isDead && SweepRange() && std::abs(PlayerPoint().z - point.z) > SweptRemoveRows)
    ObjectPool::Despawn(this);
}

void Enemy::OnBeginContact(engine::Collider& other) {
  const engine::SceneObject& object = other.GetSceneObject();
  if (object.CompareTag(Tag::Weapon)) {
    // Further hits on a dead car are ignored, so each life is counted once.
    if (!isDead) Die();
  } else if (object.CompareTag(Tag::Clouds)) {
    ObjectPool::Despawn(this);
  } else if (object.CompareTag(Tag::Player) && GetSceneObject().CompareTag(Tag::Untagged)) {
    stopTimer = JumpedStandTime;
  }
}

// ---------------------------------------------------------------------------------
// Decisions
// ---------------------------------------------------------------------------------

int Enemy::GetRandomDirection() const {
  if (!cell) return 0;
  // Picks the n-th open road, counting from up clockwise. With roads up and left, count is 2; n =
  // 1 passes up, skips right and down, and returns 3.
  int n = engine::Random::Range(0, cell->count);
  for (int i = 0; i < 4; ++i) {
    if ((cell->mask & ::Point::Direction(i).DirectionMask()) == 0) continue;
    if (n == 0) return i;
    --n;
  }
  return 0;
}

bool Enemy::TryMove(int turn) {
  // The sum can leave 0..3, as when a car facing up tries -1, so this relies on Point::Direction
  // wrapping it.
  const ::Point target = ::Point::Direction(HeadingIndex() + turn);
  if (!CanMove(target)) return false;
  queuedDirection = target;
  return true;
}

bool Enemy::PriorityAwayFromPlayerVertical(int slot) {
  // A player in the same row counts as below, so the car flees up. If that is a reversal, `slot`
  // keeps its old value and the caller must fill it.
  const int away = PlayerPoint().z <= point.z ? 0 : Down;
  const int turn = TurnToward(away);
  if (turn == Reverse) return false;
  priority[static_cast<std::size_t>(slot)] = turn;
  return true;
}

void Enemy::OnCentered() {
  // At exactly ScaredFleeDistance a scared car no longer flees; it takes the kind's branch, where
  // a kind that skips scared cars reuses the last list.
  const bool flee = isDead || (isScared && ::Point::Distance(point, PlayerPoint()) < ScaredFleeDistance);
  if (flee) {
    FillFleePriorities();
  } else {
    ChooseMovePriorities();
  }
  TryPriorities();
}

void Enemy::FillFleePriorities() {
  std::size_t next = 0;
  if ((persistentSweep && SweepRange()) || isScared) {
    if (PriorityAwayFromPlayerVertical(0)) next = 1;
  } else {
    const int down = TurnToward(Down);
    if (down != Reverse) {
      priority[0] = down;
      next = 1;
    }
  }
  const int east = TurnToward(Right);
  const int west = TurnToward(Left);
  if (east == Reverse || west == Reverse) {
    priority[next] = 0;
  } else if (engine::Random::Range(0, 2) == 1) {
    priority[next] = east;
    priority[next + 1] = west;
  } else {
    priority[next] = west;
    priority[next + 1] = east;
  }
  // Straight, right and left add up to 0 modulo 4, so the negated sum is the turn not yet listed.
  // Heading right and fleeing down gives 1, then 0, then -1, which is left.
  priority[2] = -(priority[0] + priority[1]);
}

void Enemy::TryPriorities() {
  // A standing car stays where it is unless it was swept, which must get moving to flee.
  if (direction == ::Point::zero && !persistentSweep) return;
  for (int turn : priority)
    if (TryMove(turn)) return;
  TryMove(Reverse);
}

// ---------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------

void Enemy::PrepareCounters() {
  eatenCounters.Zero();
  sweptCounters.Zero();
}

void Enemy::Die() {
  const auto kind = static_cast<std::size_t>(EnemyKindIndex(Kind()));
  (sweep ? sweptCounters : eatenCounters).Count(kind);
  if (sweep) persistentSweep = true;
  // Set before UpdateLayer and OnCentered, which both depend on it.
  isDead = true;
  deadTimer = DeadStandTime;
  UpdateLayer();
  if (inEnemyList) {
    inEnemyList = false;
    // Leaving the list ends a running power-up's effect on this car at once.
    if (game) game->RemoveEnemy(*this);
  }
  if (animator) animator->SetBool("IsDeadEnemy", true);
  // Down is tried first even when it means reversing, a turn FillFleePriorities never lists.
  if (!TryMove(TurnToward(Down))) OnCentered();
}

void Enemy::StartDancing(bool on) {
  if (animator) animator->SetBool("IsDancing", on);
}

void Enemy::AttachSweepEffect(Poolable* effectTemplate) {
  if (!effectTemplate) return;
  if (sweepEffect) ObjectPool::Despawn(sweepEffect);
  sweepEffect = ObjectPool::Spawn(effectTemplate, engine::Vector3(0.0f, 2.0f, 0.0f),
                                  engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), &GetSceneObject());
}
