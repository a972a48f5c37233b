/*
 * Keeps the display's bar in step with the power-ups' timers. A start or stop event sets whether
 * it shows, a start also records the power-up and its boost, and Update takes the fill from that
 * recorded power-up's timer.
 */
#include "play/powerups/PowerupTimer.h"

#include "foundation/Timer.h"
#include "play/powerups/Powerup.h"
#include "world/Game.h"
#include "world/boosts/Boost.h"

void PowerupTimer::PowerupTimerActivate(Powerup& powerup) {
  const Timer* timer = powerup.GetTimer();
  SetShown(timer && timer->Counting());
  PowerupTimerActivated(powerup);
}

void PowerupTimer::PowerupTimerActivated(Powerup& powerup) {
  const Timer* timer = powerup.GetTimer();
  // A stop ends here, so the last power-up, boost and name stay recorded; only the visibility has
  // changed.
  if (!timer || !timer->Counting()) return;
  activePowerup = engine::Handle<Powerup>(&powerup);
  const Game* session = Game::Instance();
  // Without a session there is no boost, and the name becomes empty.
  activeBoost = session ? session->GetRunCharacter().activeBoost : nullptr;
  powerupName = activeBoost ? activeBoost->BoostName() : std::string();
}

void PowerupTimer::Awake() {
  // Room for any boost's name, so showing one when a power-up starts allocates nothing.
  powerupName.reserve(96);
  Powerup::OnTimerActivate.AddListener(this, &PowerupTimer::PowerupTimerActivate);
}

void PowerupTimer::OnDestroy() { Powerup::OnTimerActivate.RemoveListener(this, &PowerupTimer::PowerupTimerActivate); }

void PowerupTimer::Update() {
  const Powerup* powerup = activePowerup.Get();
  const Timer* timer = powerup ? powerup->GetTimer() : nullptr;
  fillAmount = timer ? timer->NormalizedTimeLeft() : 0.0f;
}
