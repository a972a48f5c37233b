#pragma once
// Powerup: a timed effect the player's car gets from a power pellet. The power-up
// holds no time of its own: it runs on the player's power-up timer and only reacts to
// four notifications, each delivered once for the player and once for every living
// enemy (also for enemies that join or leave the board while it runs):
//
//   counting on  -> the effect starts          counting off -> the effect ends
//   flashing on/off -> the last seconds blink (on the player's timer: every 0.3 s
//                      during the last 3 s)
//
// Most of the effect comes from the flags below, which are settings of each power-up
// object; the subclasses add what the flags cannot say. One object lives for the whole
// scene and is reused for every pickup; the object's name is the active boost's name.
#include "engine/core/Component.h"
#include "foundation/Handler.h"
#include "play/powerups/PowerupKinds.h"

class Enemy;
class Player;
class Poolable;
struct PowerupTuning;
class Timer;
class Vehicle;

class Powerup : public engine::Component {
 public:
  /// Raised by every power-up whose timer started or stopped counting, after the player's
  /// flags changed: the heads-up display's power-up bar shows or hides (PowerupTimerActivate).
  static inline Handler<Powerup&> OnTimerActivate;

  // ---- settings of the power-up object ----
  /// The player eats enemies on contact.
  bool invincible = false;
  /// The player does not touch enemies.
  bool invulnerable = false;
  /// Enemies drive at 0.4 of their speed.
  bool slowEnemies = false;
  /// Enemies flee when near and flash.
  bool scareEnemies = false;
  /// Enemies stand still.
  bool stopEnemies = false;
  /// Enemies cannot detect the player (no charging, no waking).
  bool undetectable = false;
  /// Shown above the player's car while running (may be none).
  Poolable* playerAttachment = nullptr;
  /// Shown above each affected enemy while running (may be none).
  Poolable* enemyAttachment = nullptr;
  /// Height of the attachments above the car.
  float yOffset = 0.0f;
  /// The player's timer blinks in the last flashOffset seconds, once every flashPeriod.
  float flashOffset = 3.0f;
  float flashPeriod = 0.6f;

  /// The player's power-up timer this power-up runs on (set when a pellet is eaten).
  Timer* GetTimer() const { return timer; }
  void SetTimer(Timer* value) { timer = value; }
  /// The player's car (the current one: the car may be made after the power-up objects).
  Player* GetPlayer() const;

  // ---- notifications ----
  /// The timer started (true) or stopped (false): player flags, attachment, HUD bar.
  virtual void OnCountingChanged(bool counting);
  /// The same for one enemy: the enemy flags and its attachment.
  virtual void OnCountingChangedForEnemy(Enemy& enemy, bool counting);
  /// The timer's flash state turned on or off.
  virtual void OnFlashingChanged(bool /*flashing*/) {}
  /// The same for one enemy.
  virtual void OnFlashingChangedForEnemy(Enemy& /*enemy*/, bool /*flashing*/) {}

  /// When `attachment` is set: `vehicle` shows it while `counting`, and none otherwise.
  void SetAttachment(Vehicle& vehicle, Poolable* attachment, bool counting);

  /// Which power-up of kPowerupKinds this is (its starts count under the row's report
  /// name); Count for one without a row. Set by the subclass, or by the holder.
  PowerupKind Kind() const { return kind; }
  void SetKind(PowerupKind value) { kind = value; }
  /// Takes the power-up's settings from its tuning asset entry (the flags and the
  /// decoration height here; kinds add theirs).
  virtual void ApplyTuning(const PowerupTuning& tuning);
  /// Creates the start counter of every power-up at 0.
  static void PrepareCounters();

 protected:
  Timer* timer = nullptr;

 private:
  PowerupKind kind = PowerupKind::Count;
};
