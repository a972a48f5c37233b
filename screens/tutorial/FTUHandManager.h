#pragma once
// FTUHandManager: a hand over the player's car that shows the swipes while the player
// hesitates at the start of a run. After 2 s without a move it demonstrates a swipe up,
// again every 2 s; the first move ends that, reports the first swipe to the tutorial and
// leaves 6 s of quiet before a swipe left is shown (every 2 s) until the next move.
// After the second move, once the car crashes or when the run goes back to the menu, no
// more hints until the next run.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"

class Game;
namespace engine {
class Transform;
}

class FTUHandManager : public engine::Component {
 public:
  enum class FTUState { Ready = 0, PlayUp = 1, PlayLeft = 2, Done = 3 };

  static constexpr float FirstUpWaitTime = 2.0f;
  static constexpr float FirstLeftWaitTime = 6.0f;
  static constexpr float WaitTime = 2.0f;
  /// Seconds for the hand to appear or vanish, and to travel a swipe.
  static constexpr float ShowHideTime = 0.3f;
  static constexpr float SwipeTime = 1.0f;
  /// The hand's scale while it is shown.
  static constexpr float ShownScale = 2.0f;

  // ---- scene settings ----
  /// The hand graphic (scaled to 0 while hidden).
  engine::Transform* hand = nullptr;
  /// Where the hand starts, from the car.
  engine::Vector3 playerOffset{1.0f, 2.0f, -1.0f};

  FTUState CurrentState() const { return currentFTUState; }
  float CurrentWaitTime() const { return currentWaitTime; }
  bool IsHandVisible() const;

  /// A run started: hand hidden, the swipe-up hint 2 s from now.
  void ResetHand();
  /// The car took a direction: hides the hint and moves on to the next one (or none).
  void PlayerMoved();
  /// Shows the hint of the current state once.
  void PlayCurrentState();
  void SwipeUp();
  void SwipeLeft();
  /// One demonstration: appear over the car, travel `endPosition`, vanish.
  void Swipe(engine::Vector3 endPosition);
  /// Vanishes over 0.3 s when shown.
  void CancelSwipe();
  /// No more hints this run.
  void Done();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Register();
  void OnPlayerDie();
  void OnGameReset();
  void StopHand();
  engine::Transform* PlayerTransform();

  engine::Transform* player = nullptr;
  FTUState currentFTUState = FTUState::Ready;
  engine::Sequence handSequence;
  float currentWaitTime = 0.0f;
  engine::Handle<Game> game;
};
