#pragma once
// PlayerPowerups: the player's car's power-up side. It owns the power-up timer, the
// power-up whose timer runs and the car's invincible and invulnerable states, and tells
// the running power-up about the car and about every enemy on the board as the timer
// starts, blinks and stops (and about enemies that join or leave meanwhile).
//
// Phases: idle (no power-up) -> running (timer counting) -> blinking (the last seconds,
// the flash state alternating) -> idle. A power pellet eaten while one runs restarts the
// same timer from its full time.
#include "foundation/Timer.h"

class Enemy;
class Player;
class Powerup;

class PlayerPowerups {
 public:
  explicit PlayerPowerups(Player& car) : car(car) {}

  /// Creation of the car: the timer's defaults and its two notifications.
  void Awake();
  /// Advances the power-up timer by one frame.
  void Update() { powerupTimer.Update(); }
  /// Stops the timer (running the power-up's end notifications).
  void Stop() { powerupTimer.ResetCount(); }

  bool IsInvincible() const { return invincible; }
  /// Stores a changed value, then updates the car's tag and layer.
  void SetInvincible(bool value);
  bool IsInvulnerable() const { return invulnerable; }
  /// Stores a changed value, then updates the car's layer.
  void SetInvulnerable(bool value);
  /// The power-up whose timer runs, or null.
  Powerup* CurrentPowerup() const { return powerup; }
  Timer& PowerupTimer() { return powerupTimer; }

  /// Active boost of the selected character at its level, plus a boost-duration passive, rounded half to even.
  int GetActiveBoostTime() const;
  /// Sets the timer's full time from GetActiveBoostTime and takes the character's power-up.
  void SetActiveBoostTime();
  /// A power pellet was eaten: the character's power-up runs from the full time.
  void StartPowerup();
  /// An enemy joined the session's list: a running power-up takes it in.
  void AddEnemy(Enemy& enemy);
  /// An enemy left the session's list: a running power-up lets it go.
  void RemoveEnemy(Enemy& enemy);

 private:
  void OnPowerupCountingChanged();
  void OnPowerupFlashingChanged();

  Player& car;
  Powerup* powerup = nullptr;
  Timer powerupTimer;
  bool invincible = false;
  bool invulnerable = false;
};
