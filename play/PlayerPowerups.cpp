// Player: the power-up timer, telling the running power-up about the car and every
// enemy, and the spring jump over untagged enemies.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "play/Player.h"
#include "play/enemies/Enemy.h"
#include "play/powerups/Powerup.h"
#include "play/powerups/PowerupTuningAsset.h"
#include "world/Game.h"
#include "foundation/ObjectPool.h"

namespace {

// The session's record of the selected character (null with no session).
const RunCharacter* SelectedCharacter() {
  const Game* session = Game::Instance();
  return session ? &session->GetRunCharacter() : nullptr;
}

Powerup* CharacterPowerup() {
  const RunCharacter* character = SelectedCharacter();
  engine::SceneObject* holder = character ? character->activePowerup : nullptr;
  return holder ? holder->GetComponent<Powerup>() : nullptr;
}

}  // namespace

int Player::GetActiveBoostTime() const {
  const RunCharacter* character = SelectedCharacter();
  if (!character || !character->selected) return static_cast<int>(powerupTimer.MaxTime());
  return static_cast<int>(std::nearbyint(character->activeBoostTime));  // halves to even
}

void Player::SetActiveBoostTime() {
  powerup = CharacterPowerup();
  // The last seconds blink as the power-up's tuning says.
  const PowerupTuning defaults;
  powerupTimer.Set(static_cast<float>(GetActiveBoostTime()), powerup ? powerup->flashOffset : defaults.flashOffset,
                   powerup ? powerup->flashPeriod : defaults.flashPeriod);
}

void Player::StartPowerup() {
  powerup = CharacterPowerup();
  if (powerup) powerup->SetTimer(&powerupTimer);
  // From the full time, also when one already runs.
  powerupTimer.StartCounting();
}

void Player::OnPowerupCountingChanged() {
  const bool counting = powerupTimer.Counting();
  if (powerup) {
    powerup->OnCountingChanged(counting);
    if (game) {
      // Last to first: a handler may take its enemy off the list.
      const auto& enemies = game->Enemies();
      for (std::size_t i = enemies.size(); i-- > 0;) {
        if (i >= enemies.size()) continue;
        if (auto* enemy = dynamic_cast<Enemy*>(enemies[i])) powerup->OnCountingChangedForEnemy(*enemy, counting);
      }
    }
  }
  if (!counting) powerup = nullptr;
}

void Player::OnPowerupFlashingChanged() {
  if (!powerup) return;
  const bool flashing = powerupTimer.Flashing();
  powerup->OnFlashingChanged(flashing);
  if (!game) return;
  const auto& enemies = game->Enemies();
  for (std::size_t i = 0; i < enemies.size(); ++i)
    if (auto* enemy = dynamic_cast<Enemy*>(enemies[i])) powerup->OnFlashingChangedForEnemy(*enemy, flashing);
}

void Player::AddEnemy(Enemy& enemy) {
  if (!powerup || !powerupTimer.Counting()) return;
  powerup->OnCountingChangedForEnemy(enemy, true);
  if (powerupTimer.Flashing()) powerup->OnFlashingChangedForEnemy(enemy, true);
}

void Player::RemoveEnemy(Enemy& enemy) {
  if (!powerup || !powerupTimer.Counting()) return;
  if (powerupTimer.Flashing()) powerup->OnFlashingChangedForEnemy(enemy, false);
  powerup->OnCountingChangedForEnemy(enemy, false);
}

void Player::JumpOver(const engine::SceneObject& other) {
  if (Enemy* enemy = other.GetComponent<Enemy>(); enemy && !enemy->HasBeenJumpedByPlayer()) {
    if (game) game->ScorePoints(SpringBonusPoints);
    engine::Vector3 where = enemy->GetTransform().Position();
    where.y = 2.0f;
    if (springBonusPointsText) {
      if (Poolable* text = ObjectPool::Spawn(springBonusPointsText, engine::Vector3(0.0f), nullptr))
        text->GetTransform().SetPosition(where);
    }
    enemy->SetHasBeenJumpedByPlayer(true);
  }
  if (animator) animator->SetTrigger("Jump");
}
