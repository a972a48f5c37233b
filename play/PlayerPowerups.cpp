// Player: the power-up timer, telling the running power-up about the car and every
// enemy, and the spring jump over untagged enemies.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "play/Player.h"
#include "play/boosts/Boost.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"
#include "world/Game.h"
#include "foundation/ObjectPool.h"

#if __has_include("play/powerups/Powerup.h") && __has_include("play/enemies/Enemy.h")
#define ZP_HAS_POWERUPS 1
#include "play/enemies/Enemy.h"
#include "play/powerups/Powerup.h"
#include "play/powerups/PowerupTuningAsset.h"
#else
#define ZP_HAS_POWERUPS 0
#endif

namespace {

Powerup* CharacterPowerup() {
#if ZP_HAS_POWERUPS
  CharacterManager* characters = CharacterManager::Instance();
  engine::SceneObject* holder = characters ? characters->ActiveBoostPowerup() : nullptr;
  return holder ? holder->GetComponent<Powerup>() : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace

int Player::GetActiveBoostTime() const {
  CharacterManager* characters = CharacterManager::Instance();
  const CharacterObject* character = characters ? characters->SelectedCharacter() : nullptr;
  if (!character) return static_cast<int>(powerupTimer.MaxTime());
  const int level = character->Level().Value();
  float time = character->ActiveBoost() ? character->ActiveBoost()->CalculateBoostValue(level) : 0.0f;
  if (const Boost* passive = character->PassiveBoost(); passive && passive->Type() == BoostType::BoostDuration)
    time += passive->CalculateBoostValue(level);
  return static_cast<int>(std::nearbyint(time));  // halves to even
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
#if ZP_HAS_POWERUPS
  if (powerup) powerup->SetTimer(&powerupTimer);
#endif
  // From the full time, also when one already runs.
  powerupTimer.StartCounting();
}

void Player::OnPowerupCountingChanged() {
  const bool counting = powerupTimer.Counting();
#if ZP_HAS_POWERUPS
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
#endif
  if (!counting) powerup = nullptr;
}

void Player::OnPowerupFlashingChanged() {
#if ZP_HAS_POWERUPS
  if (!powerup) return;
  const bool flashing = powerupTimer.Flashing();
  powerup->OnFlashingChanged(flashing);
  if (!game) return;
  const auto& enemies = game->Enemies();
  for (std::size_t i = 0; i < enemies.size(); ++i)
    if (auto* enemy = dynamic_cast<Enemy*>(enemies[i])) powerup->OnFlashingChangedForEnemy(*enemy, flashing);
#endif
}

void Player::AddEnemy([[maybe_unused]] Enemy& enemy) {
#if ZP_HAS_POWERUPS
  if (!powerup || !powerupTimer.Counting()) return;
  powerup->OnCountingChangedForEnemy(enemy, true);
  if (powerupTimer.Flashing()) powerup->OnFlashingChangedForEnemy(enemy, true);
#endif
}

void Player::RemoveEnemy([[maybe_unused]] Enemy& enemy) {
#if ZP_HAS_POWERUPS
  if (!powerup || !powerupTimer.Counting()) return;
  if (powerupTimer.Flashing()) powerup->OnFlashingChangedForEnemy(enemy, false);
  powerup->OnCountingChangedForEnemy(enemy, false);
#endif
}

void Player::JumpOver([[maybe_unused]] const engine::SceneObject& other) {
#if ZP_HAS_POWERUPS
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
#endif
  if (animator) animator->SetTrigger("Jump");
}
