#pragma once
// SleepEnemy: a chaser that sleeps. It wakes wakeUpDelay seconds after the player comes
// within distance 5, chases for awakeMovesMin..awakeMovesMax-1 cells, then stops and
// sleeps again; it wakes again only once the player has been farther than 5 and comes
// back. While a power-up stops it, its sleep effect is hidden.
#include "engine/core/Handle.h"
#include "play/enemies/TeethEnemy.h"

namespace engine {
class SceneObject;
}

class SleepEnemy : public TeethEnemy {
 public:
  /// The player wakes a sleeper within this Manhattan distance.
  static constexpr int WakeDistance = 5;

  int awakeMovesMin = 10;
  /// Exclusive.
  int awakeMovesMax = 20;
  float wakeUpDelay = 0.75f;
  /// The sleep effect, a child shown while asleep (template data; may be none).
  engine::SceneObject* asleepObject = nullptr;

  EnemyType Kind() const override { return EnemyType::SleepEnemy; }
  /// The speed, the awake moves and the wake-up delay.
  void ApplyTuning(const EnemyTuning& tuning) override {
    Enemy::ApplyTuning(tuning);
    awakeMovesMin = tuning.awakeMovesMin;
    awakeMovesMax = tuning.awakeMovesMax;
    wakeUpDelay = tuning.wakeUpDelay;
  }
  /// Enemy spawn steps; starts asleep, waiting for the player to come near.
  void OnSpawn() override;
  /// Clears the moves and the wake-up countdown, then the Enemy steps.
  void OnDespawn() override;
  /// Stops and wake-ups, then the Enemy step.
  void Update() override;
  /// Counts the awake moves; stops and sleeps when they ran out, else chases.
  void OnCentered() override;

  int AwakeMoves() const { return awakeMoves; }
  float WakeUpTimer() const { return wakeUpTimer; }
  bool PlayerLeftRange() const { return playerLeftRange; }
  /// Whether the sleep effect shows.
  bool IsAsleepShown() const;

 private:
  void ShowAsleep(bool show);

  int awakeMoves = 0;
  float wakeUpTimer = 0.0f;
  bool stopped = false;
  bool playerLeftRange = false;
};
