#include "play/powerups/Powerup.h"

#include "engine/core/Report.h"
#include "play/Player.h"
#include "play/enemies/Enemy.h"

Player* Powerup::GetPlayer() const { return Player::Instance(); }

void Powerup::OnCountingChanged(bool counting) {
  Player* car = GetPlayer();
  if (counting) engine::Report::Add(reportPath);
  if (car) {
    if (invincible) car->SetInvincible(counting);
    if (invulnerable) car->SetInvulnerable(counting);
    SetAttachment(*car, playerAttachment, counting);
  }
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
  if (!attachment) return;
  vehicle.SetAttachment(counting ? attachment : nullptr, yOffset);
}
