/*
 * Adds sleep and wake phases to the chase. Update watches the player's distance and runs
 * wakeUpTimer; when that ends it rolls awakeMoves and calls OnCentered, which spends one move per
 * centre and stops the car when none are left. A zero direction marks the sleeper, and
 * playerLeftRange allows one wake-up per approach.
 */
#include "play/enemies/SleepEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void SleepEnemy::ShowAsleep(bool show) {
  if (asleepObject) asleepObject->SetActive(show);
}

bool SleepEnemy::IsAsleepShown() const { return asleepObject && asleepObject->ActiveSelf(); }

void SleepEnemy::OnSpawn() {
  Enemy::OnSpawn();
  queuedDirection = ::Point::zero;
  ShowAsleep(true);
  // Lets a player who is already near at spawn wake the car.
  playerLeftRange = true;
}

void SleepEnemy::OnDespawn() {
  awakeMoves = 0;
  wakeUpTimer = 0.0f;
  stopped = false;
  Enemy::OnDespawn();
}

void SleepEnemy::Update() {
  if (stopped && !isStopped) {
    ShowAsleep(true);
    stopped = false;
  }
  if (isStopped) {
    stopped = true;
    ShowAsleep(false);
  } else if (!isDead && isCentered && direction == ::Point::zero && !isSlowed && !cantDetectPlayer &&
             awakeMoves <= 0) {
    const int distance = ::Point::Distance(point, PlayerPoint());
    if (wakeUpTimer > 0.0f) {
      wakeUpTimer -= engine::Time::DeltaTime();
      if (wakeUpTimer <= 0.0f) {
        // Rolled before OnCentered, which spends the first move at once: a roll of 10 gives ten
        // decisions, and the eleventh call stops the car.
        awakeMoves = engine::Random::Range(awakeMovesMin, awakeMovesMax);
        OnCentered();  // starts the chase from where it stands
      }
    } else if (distance > WakeDistance) {
      playerLeftRange = true;
    } else if (playerLeftRange) {
      playerLeftRange = false;
      if (animator) animator->SetTrigger("Wake");
      wakeUpTimer = wakeUpDelay;
      ShowAsleep(false);
    }
  }
  Enemy::Update();
}

void SleepEnemy::OnCentered() {
  if (isDead) {
    ShowAsleep(false);
    Enemy::OnCentered();
    return;
  }
  const int before = awakeMoves--;
  if (before <= 0) {
    // Out of moves: it stops here (short of the centre when it was still moving).
    direction = ::Point::zero;
    ShowAsleep(true);
    return;
  }
  Enemy::OnCentered();
}
