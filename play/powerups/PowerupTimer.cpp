#include "play/powerups/PowerupTimer.h"

#include "foundation/Timer.h"
#include "play/boosts/Boost.h"
#include "play/powerups/Powerup.h"
#include "progression/CharacterManager.h"
#include "progression/CharacterObject.h"

namespace {
// The bar in the scene; cleared when it is destroyed (also when an engine tears down).
PowerupTimer*& CurrentBar() {
  static PowerupTimer* bar = nullptr;
  return bar;
}
}  // namespace

PowerupTimer* PowerupTimer::Current() { return CurrentBar(); }

void PowerupTimer::PowerupTimerActivate(Powerup& powerup) {
  if (activateHook) {
    activateHook(powerup);
    return;
  }
  if (PowerupTimer* bar = Current()) {
    const Timer* timer = powerup.GetTimer();
    bar->SetShown(timer && timer->Counting());
    bar->PowerupTimerActivated(powerup);
  }
}

void PowerupTimer::PowerupTimerActivated(Powerup& powerup) {
  const Timer* timer = powerup.GetTimer();
  if (!timer || !timer->Counting()) return;
  activePowerup = engine::Handle<Powerup>(&powerup);
  activeBoost = nullptr;
  if (CharacterManager* characters = CharacterManager::Instance())
    if (CharacterObject* character = characters->SelectedCharacter()) activeBoost = character->ActiveBoost();
  powerupName = activeBoost ? activeBoost->BoostName() : std::string();
}

void PowerupTimer::Awake() { CurrentBar() = this; }

void PowerupTimer::OnDestroy() {
  if (CurrentBar() == this) CurrentBar() = nullptr;
}

void PowerupTimer::Update() {
  const Powerup* powerup = activePowerup.Get();
  const Timer* timer = powerup ? powerup->GetTimer() : nullptr;
  fillAmount = timer ? timer->NormalizedTimeLeft() : 0.0f;
}
