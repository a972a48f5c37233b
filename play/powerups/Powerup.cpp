/*
 * Holds the behaviour the power-ups share: ApplyTuning copies the flags, and the counting handlers
 * pass them on to the player's car or to an enemy. A set flag writes `counting` itself, so the
 * same code switches an effect on at the start and off at the end, while an unset flag leaves that
 * state alone.
 */
#include "play/powerups/Powerup.h"

#include "foundation/KindCounterNames.h"
#include "play/Player.h"
#include "play/enemies/Enemy.h"
#include "play/powerups/PowerupTuningAsset.h"

namespace {

const KindCounterNames startedCounters("powerups.started.", kPowerupKinds);

}  // namespace

Player* Powerup::GetPlayer() const { return Player::Instance(); }

void Powerup::PrepareCounters() { startedCounters.Zero(); }

void Powerup::ApplyTuning(const PowerupTuning& tuning) {
  invincible = tuning.invincible;
  invulnerable = tuning.invulnerable;
  slowEnemies = tuning.slowEnemies;
  scareEnemies = tuning.scareEnemies;
  stopEnemies = tuning.stopEnemies;
  undetectable = tuning.undetectable;
  yOffset = tuning.yOffset;
  flashOffset = tuning.flashOffset;
  flashPeriod = tuning.flashPeriod;
}

void Powerup::OnCountingChanged(bool counting) {
  Player* car = GetPlayer();
  // Only starts are counted, even when there is no player car.
  if (counting) startedCounters.Count(static_cast<std::size_t>(kind));
  if (car) {
    if (invincible) car->SetInvincible(counting);
    if (invulnerable) car->SetInvulnerable(counting);
    SetAttachment(*car, playerAttachment, counting);
  }
  // Fires at the start and at the end, after the player's state has changed, so listeners see the
  // new state.
  OnTimerActivate.Invoke(*this);
}

void Powerup::OnCountingChangedForEnemy(Enemy& enemy, bool counting) {
  if (slowEnemies) enemy.SetSlowed(counting);
  if (scareEnemies) enemy.SetScared(counting);
  if (stopEnemies) enemy.SetStopped(counting);
  if (undetectable) enemy.SetCantDetectPlayer(counting);
  // A car the sweeper reaches keeps its decoration only while it is within reach.
  const bool show = enemy.Sweep() ? enemy.SweepRange() : counting;
  SetAttachment(enemy, enemyAttachment, show);
}

void Powerup::SetAttachment(Vehicle& vehicle, Poolable* attachment, bool counting) {
  // A power-up without an attachment leaves whatever the vehicle already carries.
  if (!attachment) return;
  vehicle.SetAttachment(counting ? attachment : nullptr, yOffset);
}
