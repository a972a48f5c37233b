#pragma once
// Enemy: the base of the enemy cars. Each time a car reaches a cell centre it fills an
// ordered list of three preferred relative turns (0 straight, 1 right, 2 reverse,
// 3 or -1 left) and queues the first one the road allows, reversing when none does.
// The kinds differ in how they fill that list (ChooseMovePriorities) or in when they
// move at all.
//
// Power-ups switch enemies into slowed, scared, stopped and undetecting states. A scared
// enemy near the player, and an eaten or swept enemy, flee instead: away from the player
// (or, once eaten, down the board) and sideways in random order. An eaten enemy stands
// for 0.7 s, then drives at speed 10 on a layer that no longer touches the player.
//
// A standing car counts as facing up in every relative-turn computation.
#include <array>
#include <string_view>

#include "play/Vehicle.h"
#include "world/spawn/EnemyInfo.h"
#include "world/spawn/EnemyType.h"

namespace engine {
class Collider;
}

class Enemy : public Vehicle {
 public:
  /// Seconds an eaten enemy stands before it flees.
  static constexpr float DeadStandTime = 0.7f;
  /// Speed of an eaten enemy, cells per second.
  static constexpr float DeadSpeed = 10.0f;
  /// Factor on the speed of a slowed enemy.
  static constexpr float SlowFactor = 0.4f;
  /// A scared enemy flees while the player is closer than this (Manhattan distance).
  static constexpr int ScaredFleeDistance = 10;
  /// Manhattan distance within which the street sweeper reaches an enemy.
  static constexpr int SweepDistance = 30;
  /// A swept enemy is removed once it is more rows than this away from the player.
  static constexpr int SweptRemoveRows = 25;
  /// Seconds a jumped enemy stands.
  static constexpr float JumpedStandTime = 0.75f;

  // ---- kind ----
  /// The kind of this car (for the report and the session's bookkeeping).
  virtual EnemyType Kind() const = 0;
  /// Takes the kind's tuning from the enemy info asset (the speed here; kinds add theirs).
  virtual void ApplyTuning(const EnemyTuning& tuning) { speed = tuning.speed; }
  /// Creates the eaten and swept counters of every kind at 0.
  static void PrepareCounters();

  // ---- Vehicle overrides ----
  /// Vehicle spawn steps, then faces a random road of its cell.
  void OnSpawn() override;
  /// Leaves the enemy list (unless dead), clears every state, then the Vehicle steps.
  void OnDespawn() override;
  /// 0 while standing dead, 10 while dead, 0 while stopped, x0.4 while slowed.
  float Speed() const override;
  int DefaultLayer() const override;
  int FlashingLayer() const override;
  std::string_view DefaultTag() const override;
  /// EnemyIgnorePlayer while dead, else as Vehicle.
  int CurrentLayer() const override;
  /// While scared, while a swept enemy flees within range, or during the edge-wrap flash.
  bool IsFlashing() const override;
  /// Vehicle rig steps, then joins the session's enemy list.
  void OnSetRig() override;
  /// Vehicle step, dead countdown, removal of a swept enemy far from the player.
  void Update() override;
  /// The decision at a cell centre: flee or the kind's priorities, then queue a turn.
  void OnCentered() override;
  /// "Weapon" eats it, "Clouds" remove it, "Player" while untagged makes it stand.
  void OnBeginContact(engine::Collider& other) override;

  /// Fills `priority` for the kind (nothing in the base).
  virtual void ChooseMovePriorities() {}

  // ---- states ----
  bool IsDead() const { return isDead; }
  float DeadTimer() const { return deadTimer; }
  bool HasBeenJumpedByPlayer() const { return hasBeenJumpedByPlayer; }
  void SetHasBeenJumpedByPlayer(bool value) { hasBeenJumpedByPlayer = value; }
  bool IsSlowed() const { return isSlowed; }
  void SetSlowed(bool value) { isSlowed = value; }
  bool IsScared() const { return isScared; }
  void SetScared(bool value) { isScared = value; }
  bool IsStopped() const { return isStopped; }
  void SetStopped(bool value) { isStopped = value; }
  bool CantDetectPlayer() const { return cantDetectPlayer; }
  void SetCantDetectPlayer(bool value) { cantDetectPlayer = value; }
  bool Sweep() const { return sweep; }
  void SetSweep(bool value) { sweep = value; }
  bool PersistentSweep() const { return persistentSweep; }
  /// The three preferred relative turns of the last decision (raw; read them modulo 4).
  const std::array<int, 3>& Priority() const { return priority; }

  // ---- decisions ----
  /// The index of a random road of the current cell (0 when it has none).
  int GetRandomDirection() const;
  /// Queues the relative turn `turn` when the road allows it now.
  bool TryMove(int turn);
  /// A fresh fair coin on every read.
  static bool TieBreaker();
  /// Whether the player is within the street sweeper's reach.
  bool SweepRange() const;
  /// Writes the vertical turn away from the player into `slot` unless it is a reversal;
  /// returns whether it wrote.
  bool PriorityAwayFromPlayerVertical(int slot);
  /// The player's cell (the last centre its car reached).
  ::Point PlayerPoint() const;
  /// Current direction index, a standing car counting as facing up.
  int HeadingIndex() const;
  /// The relative turn from the current heading toward absolute direction `index`.
  int TurnToward(int index) const { return (index - HeadingIndex()) & 3; }

  // ---- events ----
  /// Eaten or swept: leaves the list, stands 0.7 s, then flees at speed 10.
  void Die();
  /// Sets the rig's "IsDancing".
  void StartDancing(bool on);
  /// Shows the sweeper's effect above the car (at height 2) until the car is despawned.
  void AttachSweepEffect(Poolable* effectTemplate);

 protected:
  /// The flee fill of `priority` (scared near the player, eaten or swept).
  void FillFleePriorities();
  /// Queues the first allowed turn of `priority`, else a reversal.
  void TryPriorities();

  std::array<int, 3> priority{0, 0, 0};
  bool isDead = false;
  float deadTimer = 0.0f;
  bool hasBeenJumpedByPlayer = false;
  bool isSlowed = false;
  bool isScared = false;
  bool isStopped = false;
  bool cantDetectPlayer = false;
  bool sweep = false;
  bool persistentSweep = false;

 private:
  bool inEnemyList = false;
  Poolable* sweepEffect = nullptr;
};
