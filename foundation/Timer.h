#pragma once
// Timer: a countdown with a flashing phase near its end. Power-ups and the flashing of
// cars run on it. The owner calls Update once per frame; nothing else drives it.
//
// With full time 10, flash offset 3 and flash period 0.6 the flash state is off for 7 s,
// then on 0.3 s, off 0.3 s, and so on until the end; with the offset at +infinity it
// flashes from the start.
#include "foundation/Handler.h"

class Timer {
 public:
  /// All zero, flash period 0.2 s.
  /// Room for the listeners a timer usually has, so an owner that subscribes when it
  /// first wakes (a pooled car's first spawn) does not allocate then.
  Timer() { onCountingChanged.Reserve(2); }

  /// Sets the full time and flash period; flashing covers the whole countdown.
  void Set(float maxTime, float flashDuration = 0.2f);
  /// Sets the full time, the time left at which flashing begins, and the flash period.
  void Set(float maxTime, float flashOffset, float flashDuration);

  /// Is the countdown running.
  bool Counting() const { return counting; }
  /// Starts or stops the countdown; stopping ends the flashing and empties the time.
  void SetCounting(bool value);
  /// The current flash state.
  bool Flashing() const { return flashing; }
  void SetFlashing(bool value);

  /// Runs the countdown from the full time (notifies only when it was stopped).
  void StartCounting();
  /// Starts the countdown when stopped, then adds `time`, capped at the full time.
  void AddCount(float time);
  /// Stops the countdown.
  void ResetCount() { SetCounting(false); }

  void AddCountingListener(Callback<> listener) { onCountingChanged.AddListener(std::move(listener)); }
  void RemoveCountingListener(const Callback<>& listener) { onCountingChanged.RemoveListener(listener); }
  void AddFlashingListener(Callback<> listener) { onFlashingChanged.AddListener(std::move(listener)); }
  void RemoveFlashingListener(const Callback<>& listener) { onFlashingChanged.RemoveListener(listener); }

  float TimeLeft() const { return timeLeft; }
  float MaxTime() const { return maxTime; }
  float FlashDuration() const { return flashDuration; }
  float FlashOffset() const { return flashOffset; }
  /// Time left as a share of the full time (0 when the full time is 0).
  float NormalizedTimeLeft() const { return maxTime > 0.0f ? timeLeft / maxTime : 0.0f; }

  /// One frame of game time.
  void Update();
  /// One frame of `deltaTime` seconds: ends a countdown that reached zero, updates the
  /// flash state, then counts down.
  void Update(float deltaTime);

 private:
  bool counting = false;
  Handler<> onCountingChanged;
  float timeLeft = 0.0f;
  float maxTime = 0.0f;
  bool flashing = false;
  Handler<> onFlashingChanged;
  float flashDuration = 0.2f;
  float flashOffset = 0.0f;
};
