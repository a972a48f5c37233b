/*
 * Runs the selected character's power-up on a single timer and passes the timer's changes on to
 * that power-up and the session's enemies. StartPowerup chooses the power-up and starts the timer,
 * and the two listeners added in Awake do the telling, so Awake has to come first. Enemies that
 * come or go during a run are brought into step by AddEnemy and RemoveEnemy.
 */
#include "play/PlayerPowerups.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "play/Player.h"
#include "play/enemies/Enemy.h"
#include "play/powerups/Powerup.h"
#include "play/powerups/PowerupTuningAsset.h"
#include "world/Game.h"

namespace {

// The session's record of the selected character (null with no session).
const RunCharacter* SelectedCharacter() {
  const Game* session = Game::Instance();
  return session ? &session->GetRunCharacter() : nullptr;
}

// A missing session, holder object or Powerup component each ends in null, which the callers take
// as having no power-up.
Powerup* CharacterPowerup() {
  const RunCharacter* character = SelectedCharacter();
  engine::SceneObject* holder = character ? character->activePowerup : nullptr;
  return holder ? holder->GetComponent<Powerup>() : nullptr;
}

}  // namespace

void PlayerPowerups::Awake() {
  powerupTimer.Set(10.0f, 3.0f, 0.6f);
  powerupTimer.AddCountingListener(Callback<>(this, &PlayerPowerups::OnPowerupCountingChanged));
  powerupTimer.AddFlashingListener(Callback<>(this, &PlayerPowerups::OnPowerupFlashingChanged));
}

void PlayerPowerups::SetInvincible(bool value) {
  if (invincible == value) return;
  invincible = value;
  car.UpdateTag();
  car.UpdateLayer();
}

void PlayerPowerups::SetInvulnerable(bool value) {
  if (invulnerable == value) return;
  invulnerable = value;
  car.UpdateLayer();
}

int PlayerPowerups::GetActiveBoostTime() const {
  const RunCharacter* character = SelectedCharacter();
  // Without a selected character the timer's present full time is kept, less any fraction of a
  // second.
  if (!character || !character->selected) return static_cast<int>(powerupTimer.MaxTime());
  // Under the default rounding mode 12.5 becomes 12 and 13.5 becomes 14.
  return static_cast<int>(std::nearbyint(character->activeBoostTime));  // halves to even
}

void PlayerPowerups::SetActiveBoostTime() {
  powerup = CharacterPowerup();
  // The last seconds blink as the power-up's tuning says.
  const PowerupTuning defaults;
  powerupTimer.Set(static_cast<float>(GetActiveBoostTime()), powerup ? powerup->flashOffset : defaults.flashOffset,
                   powerup ? powerup->flashPeriod : defaults.flashPeriod);
}

void PlayerPowerups::StartPowerup() {
  powerup = CharacterPowerup();
  // The power-up is stored and given the timer before counting starts, because the counting
  // listener reports to whatever `powerup` holds at that moment.
  if (powerup) powerup->SetTimer(&powerupTimer);
  // From the full time, also when one already runs.
  powerupTimer.StartCounting();
}

void PlayerPowerups::OnPowerupCountingChanged() {
  const bool counting = powerupTimer.Counting();
  if (powerup) {
    powerup->OnCountingChanged(counting);
    if (const Game* game = car.Session()) {
      // Last to first: a handler may take its enemy off the list.
      const auto& enemies = game->Enemies();
      for (std::size_t i = enemies.size(); i-- > 0;) {
        // One handler may take several enemies off the list. If five shrink to two while index 4
        // is handled, indices 3 and 2 are now past the end and are skipped.
        if (i >= enemies.size()) continue;
        if (auto* enemy = dynamic_cast<Enemy*>(enemies[i])) powerup->OnCountingChangedForEnemy(*enemy, counting);
      }
    }
  }
  // Dropped only after the loop, so the power-up and its enemies still hear that counting ended.
  if (!counting) powerup = nullptr;
}

void PlayerPowerups::OnPowerupFlashingChanged() {
  if (!powerup) return;
  const bool flashing = powerupTimer.Flashing();
  powerup->OnFlashingChanged(flashing);
  const Game* game = car.Session();
  if (!game) return;
  const auto& enemies = game->Enemies();
  for (std::size_t i = 0; i < enemies.size(); ++i)
    if (auto* enemy = dynamic_cast<Enemy*>(enemies[i])) powerup->OnFlashingChangedForEnemy(*enemy, flashing);
}

void PlayerPowerups::AddEnemy(Enemy& enemy) {
  // A stored power-up does not prove that one is running, since SetActiveBoostTime stores it too.
  // The timer has to be counting as well.
  if (!powerup || !powerupTimer.Counting()) return;
  powerup->OnCountingChangedForEnemy(enemy, true);
  if (powerupTimer.Flashing()) powerup->OnFlashingChangedForEnemy(enemy, true);
}

void PlayerPowerups::RemoveEnemy(Enemy& enemy) {
  if (!powerup || !powerupTimer.Counting()) return;
  // Undoes AddEnemy in reverse order, flashing first and then counting, so the enemy leaves with
  // both states ended.
  if (powerupTimer.Flashing()) powerup->OnFlashingChangedForEnemy(enemy, false);
  powerup->OnCountingChangedForEnemy(enemy, false);
}
